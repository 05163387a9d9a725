// A test build of the program whose heap runs out after a few ring nodes: the ring makes its
// nodes with the non-throwing allocation, which this one refuses from the sixth node on.
#include <new>

namespace {

int nodes_left = 5;

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (nodes_left-- <= 0) return nullptr;
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
