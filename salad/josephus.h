// The Josephus removal: empties the ring down to one fruit, announcing each fruit as it goes
// into the salad, each next fruit found by counting a fixed number of steps along the ring.
#ifndef SALADORIUM_SALAD_JOSEPHUS_H_
#define SALADORIUM_SALAD_JOSEPHUS_H_

#include "salad/fruit.h"
#include "salad/ring.h"

namespace saladorium {

// The counting interval: a whole number from 1 to 999.
using number = int;
inline constexpr number number_first = 1;
inline constexpr number number_last = 999;

// Starting at `startfruit` in the full ring `list`, announces and unlinks one fruit at a time,
// the next being the `interval`-th of those left after the one just taken, until one is
// left, which is announced as the last. Writes 27 lines with the writer settings `settings`.
// Leaves all three references on the one node left and gives back the others' storage.
// Raises device_error if the output refuses a write.
void josephusremoval(linkedlist& list, fruit startfruit, number interval, const fruit_io& settings);

}  // namespace saladorium

#endif  // SALADORIUM_SALAD_JOSEPHUS_H_
