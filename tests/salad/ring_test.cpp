// The fruit ring: where each operation leaves the three references, what listing writes, and
// that running out of memory while building is this program's storage_error.
#include "salad/ring.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/errors.h"
#include "support/console_test.h"
#include "support/failing_heap.h"

// Building the ring never runs out of memory unless a test says so.
int nodes_until_failure = -1;

namespace saladorium {
namespace {

constexpr fruit_io system_settings{.default_width = 0, .default_setting = type_set::upper_case};

// The fruits met following `next` from `from` for `steps` nodes.
std::vector<fruit> walk(pointer from, int steps) {
  // A closed ring has no null to stop at, so the number of steps is the only bound; 27 steps from
  // the head make one full turn.
  std::vector<fruit> met;
  for (int i = 0; i < steps; ++i, from = from->next)
    met.push_back(from->info);
  return met;
}

std::vector<fruit> catalogue_order() {
  std::vector<fruit> order;
  for (std::size_t position = 0; position < fruit_count; ++position) {
    order.push_back(static_cast<fruit>(position));
  }
  return order;
}

class ring : public testing::console_test {
 protected:
  void SetUp() override {
    console_test::SetUp();
    // Each test starts from a full ring of 27, with the walker where building leaves it.
    createfruitlist(list);
  }
  void TearDown() override {
    disposefruitlist(list);
    console_test::TearDown();
  }
  // The node of `item` in the ring.
  pointer node_of(fruit item) {
    // The search has no other end than finding the fruit, so the fruit must still be in the ring:
    // ask for the node before unlinking it.
    pointer node = list.head;
    while (node->info != item)
      node = node->next;
    return node;
  }
  linkedlist list;
};

TEST_F(ring, BuildLeavesWalkerOnDate) {
  EXPECT_EQ(walk(list.head, 27), catalogue_order());
  // The walk above shows 27 nodes in order but not that the last one links back, so a second turn
  // must land on the head itself.
  pointer node = list.head;
  for (int i = 0; i < 27; ++i)
    node = node->next;
  EXPECT_EQ(node, list.head);
  EXPECT_EQ(list.head->info, fruit::banana);
  EXPECT_EQ(list.walker->info, fruit::date);
  EXPECT_EQ(list.temp, list.walker);
}

// The walker starts on DATE here, yet the listing must begin at the head, and it brings both
// walker and temp there.
TEST_F(ring, ListLeavesWalkerOnHead) {
  printlist(list, system_settings);
  std::string expected;
  for (const std::string_view name : fruit_names)
    expected += std::string(name) + "\n";
  EXPECT_EQ(output(), expected);
  EXPECT_EQ(list.walker, list.head);
  EXPECT_EQ(list.temp, list.head);
}

TEST_F(ring, UnlinkHeadMovesHead) {
  const pointer banana = list.head;
  const pointer temp_before = list.temp;
  // Unlinking leaves the walker on the node before the removed one. For the head that is DATE,
  // whose link must now close the ring on CHERRY.
  addtosalad(banana, list);
  EXPECT_EQ(list.head->info, fruit::cherry);
  EXPECT_EQ(list.walker->info, fruit::date);
  EXPECT_EQ(list.walker->next, list.head);
  EXPECT_EQ(list.temp, temp_before);
  EXPECT_EQ(banana->next->info, fruit::cherry);  // the node itself is unchanged
  delete banana;
}

// The walker has to move from DATE to CHERRY, the node before APPLE, and CHERRY is then linked to
// MANGO.
TEST_F(ring, UnlinkOtherKeepsHead) {
  const pointer apple = node_of(fruit::apple);
  addtosalad(apple, list);
  EXPECT_EQ(list.head->info, fruit::banana);
  EXPECT_EQ(list.walker->info, fruit::cherry);
  EXPECT_EQ(list.walker->next->info, fruit::mango);
  delete apple;
}

TEST_F(ring, SecondListingSame) {
  printlist(list, system_settings);
  const std::string first = output();
  printlist(list, system_settings);
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 27);
  // Output gathers over both listings, so an unchanged ring gives the first text twice.
  EXPECT_EQ(output(), first + first);
}

TEST_F(ring, ListAfterUnlinking) {
  // This takes the first node, a middle one and the last, so both ends of the listing move: it
  // runs from CHERRY to PAPAYA, with 27 - 3 = 24 lines.
  for (const fruit item : {fruit::banana, fruit::apple, fruit::date}) {
    const pointer node = node_of(item);
    addtosalad(node, list);
    delete node;
  }
  printlist(list, system_settings);
  const std::string listing = output();
  EXPECT_TRUE(listing.starts_with("CHERRY\nMANGO\nSTRAWBERRY\n")) << listing;
  EXPECT_TRUE(listing.ends_with("LIME\nPAPAYA\n")) << listing;
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 24);
}

// Each of the 27 allocations in turn is the one that fails.
TEST(ring_storage, EachNodeFailingInTurn) {
  for (int made = 0; made < static_cast<int>(fruit_count); ++made) {
    linkedlist list;
    // The counter is the number of nodes that may still be made: 0 fails the first allocation, and
    // 26 fails the last.
    nodes_until_failure = made;
    try {
      createfruitlist(list);
      ADD_FAILURE() << "no storage_error after " << made << " nodes";
    } catch (const storage_error& failure) {
      EXPECT_STREQ(failure.message, "heap exhausted");
    }
    // Failing is switched off again at once, so that it cannot reach beyond the build under test.
    nodes_until_failure = -1;
    int reachable = 0;
    // A build that failed must leave an open chain ending in null, holding just the nodes made.
    // This loop would not end on a closed ring.
    for (pointer node = list.head; node != nullptr; node = node->next)
      ++reachable;
    EXPECT_EQ(reachable, made);
    // Disposal must cope with the open chain, and with no nodes at all when the first allocation
    // failed, and leave the head null.
    disposefruitlist(list);
    EXPECT_EQ(list.head, nullptr);
  }
}

}  // namespace
}  // namespace saladorium
