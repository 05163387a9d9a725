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

// From `startfruit` in the full ring `list`, announces and unlinks one fruit at a time, the
// next being the `interval`-th of those left after it, and announces the last one left: 27
// lines, with `settings`. Leaves all three pointers on the last node and frees the others.
// Raises device_error if a write is refused.
void josephusremoval(linkedlist& list, fruit startfruit, number interval, const fruit_io& settings);

}  // namespace saladorium

#endif  // SALADORIUM_SALAD_JOSEPHUS_H_
