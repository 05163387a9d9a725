// A test build of the program whose conversation recurses without bound, so that its stack
// overflows: it stands in for the dialogue, which no input can make recurse.
#include <cstddef>

#include "dialogue/saladorium.h"

namespace saladorium {
namespace {

// Keeps a frame per call that the compiler can neither drop nor turn into a loop; `level`
// never reaches its limit before the stack runs out.
std::size_t descend(std::size_t level, const volatile char* caller) {
  volatile char frame[512];
  frame[0] = caller[0];
  if (level == static_cast<std::size_t>(-1)) return frame[0];
  return descend(level + 1, frame) + frame[0];
}

}  // namespace

void saladorium() {
  const volatile char first = 1;
  descend(0, &first);
}

}  // namespace saladorium
