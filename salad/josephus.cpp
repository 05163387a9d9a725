// The Josephus removal, counting by walking the ring one step at a time.
#include "salad/josephus.h"

#include "console/output.h"

namespace saladorium {

void josephusremoval(linkedlist& list, fruit startfruit, number interval,
                     const fruit_io& settings) {
  list.walker = list.head;
  while (list.walker->info != startfruit) {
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
