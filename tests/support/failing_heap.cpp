#include "support/failing_heap.h"

#include <new>

// Replaces the non-throwing allocation: refuses once nodes_until_failure has counted down to
// zero, and allocates as usual otherwise.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (nodes_until_failure == 0) return nullptr;
  if (nodes_until_failure > 0) --nodes_until_failure;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
