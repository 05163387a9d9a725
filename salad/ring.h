// The fruit ring: a circular singly linked list, one node per fruit. Besides its head, the
// record holds two working pointers that the operations move and hand on; each contract says
// where it leaves them. salad/ keeps the names of the design it was built from
// (`createfruitlist`, `josephusremoval`, `pointer`, `temp`, `walker`): do not rename them.
#ifndef SALADORIUM_SALAD_RING_H_
#define SALADORIUM_SALAD_RING_H_

#include "salad/fruit.h"

namespace saladorium {

struct listnode;
using pointer = listnode*;

// One fruit of the ring. A new node's `next` is null until it is linked.
struct listnode {
  fruit info;
  pointer next;
};

// The ring record; empty when all three references are null. It owns its nodes.
struct linkedlist {
  pointer head = nullptr;    // the first node, where listing and every search begin
  pointer temp = nullptr;    // a working reference (the newest node, the current fruit)
  pointer walker = nullptr;  // the travelling reference
};

// Builds the ring of all fruits in catalogue order on the empty `list`. Leaves `head` on
// banana, `walker` and `temp` on date. Raises storage_error ("heap exhausted") if a node cannot
// be made; the nodes made so far stay reachable from `head` for disposefruitlist.
void createfruitlist(linkedlist& list);

// Writes each node's fruit, once around from `head`, one per line, with `settings`. Leaves
// `walker` and `temp` on `head`. Raises device_error if a write is refused.
void printlist(linkedlist& list, const fruit_io& settings);

// Unlinks `removenode` from a ring of at least two nodes, leaving the node itself unchanged;
// moves `head` on if it was `removenode`. Leaves `walker` on the predecessor, `temp` as it
// was. The caller owns the unlinked node.
void addtosalad(pointer removenode, linkedlist& list);

// Frees every node reachable from `head` (a whole ring, or a part-built one) and leaves
// `list` empty.
void disposefruitlist(linkedlist& list);

}  // namespace saladorium

#endif  // SALADORIUM_SALAD_RING_H_
