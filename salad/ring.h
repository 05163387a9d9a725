// The fruit ring: a circular singly linked list with one node per fruit. Besides its first
// node the ring record holds two working references that the operations move and leave for
// one another: each operation's contract says where it leaves them.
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

// Builds the ring of all fruits in catalogue order on the empty `list`, one heap node at a
// time. Leaves `head` on banana and `walker` and `temp` on date. Raises storage_error
// ("heap exhausted") if a node cannot be made; the nodes made so far stay reachable from
// `head` for disposefruitlist.
void createfruitlist(linkedlist& list);

// Writes the fruit of each node, from `head` once around the ring, one per line, with the
// writer settings `settings`. Leaves `walker` and `temp` on `head`. Raises device_error if the
// output refuses a write.
void printlist(linkedlist& list, const fruit_io& settings);

// Unlinks `removenode`, a node of a ring of at least two nodes, without changing the node
// itself; moves `head` to the successor if it was `removenode`. Leaves `walker` on the
// predecessor and `temp` where it was. The caller owns the unlinked node.
void addtosalad(pointer removenode, linkedlist& list);

// Gives back the storage of every node reachable from `head` (a whole ring, or one that was
// broken off while being built) and leaves `list` empty.
void disposefruitlist(linkedlist& list);

}  // namespace saladorium

#endif  // SALADORIUM_SALAD_RING_H_
