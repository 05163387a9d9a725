// The Josephus removal, counting by walking the ring one step at a time.
#include "salad/josephus.h"

#include <cassert>
#include <cstddef>

#include "console/output.h"

namespace saladorium {

void josephusremoval(linkedlist& list, fruit startfruit, number interval,
                     const fruit_io& settings) {
  assert(interval >= number_first && interval <= number_last);
  list.walker = list.head;
  // One round of the ring finds the first fruit, or it is not in the ring.
  [[maybe_unused]] std::size_t steps = 0;
  while (list.walker->info != startfruit) {
    ++steps;
    assert(steps < fruit_count && "the first fruit is not in the ring");
    list.walker = list.walker->next;
  }
  list.temp = list.walker;
  while (list.temp->next != list.temp) {
    put(list.temp->info, settings);
    put_line(" was added to the fruit salad.");
    const pointer taken = list.temp;
    addtosalad(taken, list);
    delete taken;
    for (number i = 1; i <= interval; ++i) {
      list.walker = list.walker->next;
    }
    list.temp = list.walker;
  }
  put(list.temp->info, settings);
  put_line(" was the last fruit, and it was added to the fruit salad.");
}

}  // namespace saladorium
