// The fruit ring's operations. Nodes are made with non-throwing new, so that running out of
// memory becomes the program's own storage_error.
#include "salad/ring.h"

#include <cassert>
#include <new>

#include "console/errors.h"
#include "console/output.h"

namespace saladorium {

void createfruitlist(linkedlist& list) {
  for (std::size_t position = 0; position < fruit_count; ++position) {
    const auto item = static_cast<fruit>(position);
    list.temp = new (std::nothrow) listnode{item, nullptr};
    if (list.temp == nullptr) throw storage_error("heap exhausted");
    if (item == fruit::banana) {
      list.head = list.temp;
    } else {
      list.walker->next = list.temp;
    }
    list.walker = list.temp;
    if (item == fruit::date) list.walker->next = list.head;
  }
}

void printlist(linkedlist& list, const fruit_io& settings) {
  list.walker = list.head;
  list.temp = nullptr;
  while (list.temp != list.head) {
    put(list.walker->info, settings);
    new_line();
    list.walker = list.walker->next;
    list.temp = list.walker;
  }
}

void addtosalad(pointer removenode, linkedlist& list) {
  bool removed = false;
  list.walker = list.head;
  // One round of the ring finds the predecessor, or the node is not in the ring.
  [[maybe_unused]] std::size_t steps = 0;
  while (!removed) {
    assert(steps < fruit_count && "the node to unlink is not in the ring");
    ++steps;
    if (list.walker->next == removenode) {
      list.walker->next = removenode->next;
      removed = true;
    } else {
      list.walker = list.walker->next;
    }
  }
  if (list.head == removenode) list.head = removenode->next;
}

void disposefruitlist(linkedlist& list) {
  pointer node = list.head;
  while (node != nullptr) {
    const pointer next = node->next;
    delete node;
    node = (next == list.head) ? nullptr : next;
  }
  list = linkedlist{};
}

}  // namespace saladorium
