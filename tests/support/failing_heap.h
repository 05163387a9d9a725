// A non-throwing allocation that fails on demand. The ring makes its nodes with it, so a
// binary that links failing_heap.cpp can make building the ring run out of memory.
#ifndef SALADORIUM_TESTS_SUPPORT_FAILING_HEAP_H_
#define SALADORIUM_TESTS_SUPPORT_FAILING_HEAP_H_

// How many more non-throwing allocations may succeed before one fails; negative means never
// fail. Each binary that links failing_heap.cpp defines it with its starting value.
extern int nodes_until_failure;

#endif  // SALADORIUM_TESTS_SUPPORT_FAILING_HEAP_H_
