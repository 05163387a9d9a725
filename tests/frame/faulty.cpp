// A test build of the program whose conversation commits the processor fault that its input
// names, as no input of the real conversation can: "a" an access to an invalid address, "d" an
// integer division by zero, "i" an illegal instruction, "s" a recursion without bound that
// overflows the stack. Anything else ends normally.
#include <cstddef>

#include "console/input.h"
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
  // Volatile, so that the compiler can know neither the address nor the operands, and keeps
  // the accesses.
  volatile int* volatile nowhere = nullptr;
  volatile int dividend = 1;
  volatile int zero = 0;
  const volatile char first = 1;
  switch (get()) {
    case 'a':
      *nowhere = 1;
      break;
    case 'd':
      dividend = dividend / zero;
      break;
    case 'i':
      __builtin_trap();
    case 's':
      descend(0, &first);
      break;
    default:
      break;
  }
}

}  // namespace saladorium
