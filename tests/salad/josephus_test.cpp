// The Josephus removal: the order of the salad for known answers, and for every answer the
// property that each fruit goes in once and the one left is the last announced.
#include "salad/josephus.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/console_test.h"

namespace saladorium {
namespace {

constexpr fruit_io system_settings{.default_width = 0, .default_setting = type_set::upper_case};

#ifdef NDEBUG
// NDEBUG turns assert into nothing, so the death test below has to know whether the contracts stop
// the program in this build.
constexpr bool contracts_checked = false;
#else
constexpr bool contracts_checked = true;
#endif

class josephus : public testing::console_test {
 protected:
  // The ring is released before the base class takes down its own part.
  void TearDown() override {
    disposefruitlist(list);
    console_test::TearDown();
  }
  // Runs the removal on a fresh ring and returns the names in the order announced, checking
  // the shape of each line on the way.
  std::vector<std::string> salad(fruit startfruit, number interval) {
    // The removal leaves one node in the ring, so each run needs all 27 linked again first.
    createfruitlist(list);
    josephusremoval(list, startfruit, interval, system_settings);
    std::vector<std::string> order;
    std::istringstream lines(output());
    for (std::string line; std::getline(lines, line);) {
      // The line being read is the last one when 26 names are already kept, and only that line has
      // the longer ending.
      const bool last = order.size() == fruit_count - 1;
      const std::string tail = last ? " was the last fruit, and it was added to the fruit salad."
                                    : " was added to the fruit salad.";
      EXPECT_TRUE(line.ends_with(tail)) << line;
      // The name is what stands before the ending. A failed EXPECT does not stop the loop: for a
      // line shorter than the ending the unsigned difference wraps to a huge count, and substr
      // then gives the whole line.
      order.push_back(line.substr(0, line.size() - tail.size()));
    }
    return order;
  }
  linkedlist list;
};

struct salad_case {
  fruit startfruit;
  number interval;
  std::string order;
};

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : " ") + name;
  return text;
}

TEST_F(josephus, KnownSalads) {
  // The start fruit is removed first, then every interval-th of those left, counting from the one
  // after the last removed. From APPLE with 3, MANGO and STRAWBERRY are passed and ORANGE goes.
  // Interval 1 gives the catalogue's order from the start fruit, and 27 and 999 count past fruits
  // more than once as the ring shrinks.
  const salad_case cases[] = {
      {fruit::banana, 1,
       "BANANA CHERRY APPLE MANGO STRAWBERRY ORANGE RASPBERRY BLUEBERRY BLACKBERRY STARFRUIT "
       "PINEAPPLE PEAR PLUM PEACH APRICOT CRANBERRY MULBERRY COCONUT KIWI WATERMELON GRAPES "
       "HONEYDEW CANTALOUPE LEMON LIME PAPAYA DATE"},
      {fruit::date, 1,
       "DATE BANANA CHERRY APPLE MANGO STRAWBERRY ORANGE RASPBERRY BLUEBERRY BLACKBERRY "
       "STARFRUIT PINEAPPLE PEAR PLUM PEACH APRICOT CRANBERRY MULBERRY COCONUT KIWI WATERMELON "
       "GRAPES HONEYDEW CANTALOUPE LEMON LIME PAPAYA"},
      {fruit::apple, 3,
       "APPLE ORANGE BLACKBERRY PEAR APRICOT COCONUT GRAPES LEMON DATE MANGO BLUEBERRY PLUM "
       "MULBERRY HONEYDEW PAPAYA STRAWBERRY PINEAPPLE KIWI LIME RASPBERRY CRANBERRY BANANA "
       "PEACH CHERRY CANTALOUPE STARFRUIT WATERMELON"},
      {fruit::cherry, 2,
       "CHERRY MANGO ORANGE BLUEBERRY STARFRUIT PEAR PEACH CRANBERRY COCONUT WATERMELON "
       "HONEYDEW LEMON PAPAYA BANANA STRAWBERRY BLACKBERRY PLUM MULBERRY GRAPES LIME APPLE "
       "PINEAPPLE KIWI DATE APRICOT RASPBERRY CANTALOUPE"},
      {fruit::banana, 27,
       "BANANA CHERRY MANGO RASPBERRY PINEAPPLE CRANBERRY HONEYDEW STRAWBERRY APRICOT PAPAYA "
       "MULBERRY BLUEBERRY LIME CANTALOUPE LEMON ORANGE PEACH BLACKBERRY APPLE PLUM STARFRUIT "
       "KIWI GRAPES COCONUT PEAR WATERMELON DATE"},
      {fruit::date, 999,
       "DATE PINEAPPLE BLACKBERRY LIME STARFRUIT WATERMELON RASPBERRY STRAWBERRY GRAPES ORANGE "
       "PAPAYA PLUM LEMON BLUEBERRY CHERRY PEAR BANANA HONEYDEW KIWI MULBERRY PEACH COCONUT "
       "APRICOT APPLE CANTALOUPE MANGO CRANBERRY"},
  };
  for (const salad_case& c : cases) {
    SCOPED_TRACE(std::string(name_of(c.startfruit)) + " " + std::to_string(c.interval));
    EXPECT_EQ(joined(salad(c.startfruit, c.interval)), c.order);
    // Output gathers until it is cleared, and salad() reads all of it, so the next run would
    // otherwise find this run's lines before its own.
    start_over();
  }
}

TEST_F(josephus, EachFruitOnceLastLeft) {
  for (std::size_t position = 0; position < fruit_count; ++position) {
    // The intervals lie at both ends of the accepted range, 1 and 999, and around the ring's size
    // of 27, where a count first comes full circle.
    for (const number interval : {1, 2, 5, 26, 27, 28, 100, 998, 999}) {
      const auto startfruit = static_cast<fruit>(position);
      const std::vector<std::string> order = salad(startfruit, interval);
      // This one is an ASSERT because front() and back() below need a list that is not empty.
      ASSERT_EQ(order.size(), fruit_count);
      EXPECT_EQ(order.front(), name_of(startfruit));
      EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), fruit_count);
      // The single node left is its own successor, and all three references must have come to rest
      // on it.
      EXPECT_EQ(list.head->next, list.head);
      EXPECT_EQ(list.walker, list.head);
      EXPECT_EQ(list.temp, list.head);
      EXPECT_EQ(name_of(list.head->info), order.back());
      start_over();
    }
  }
}

// A broken contract that would send a search round the ring for ever stops the program
// instead, where assertions are checked.
TEST(ring_contract, BrokenContractStops) {
  if (!contracts_checked) GTEST_SKIP() << "assertions are off in this build";
  linkedlist list;
  createfruitlist(list);
  // From the head the ring runs BANANA, CHERRY, APPLE. Unlinking APPLE does not free it, so the
  // same node can be handed to addtosalad again below.
  const pointer apple = list.head->next->next;
  addtosalad(apple, list);
  // Each death test runs its statement in a child process, so the ring here is unchanged for the
  // checks that follow. The text is matched against what the child writes to standard error.
  EXPECT_DEATH(josephusremoval(list, fruit::apple, 3, system_settings), "not in the ring");
  EXPECT_DEATH(addtosalad(apple, list), "not in the ring");
  // These are the nearest values outside the accepted range of 1 to 999.
  for (const number interval : {0, 1000}) {
    EXPECT_DEATH(josephusremoval(list, fruit::banana, interval, system_settings), "interval");
  }
  // Disposing of the list cannot reach a node that was unlinked, so the test frees it itself.
  delete apple;
  disposefruitlist(list);
}

}  // namespace
}  // namespace saladorium
