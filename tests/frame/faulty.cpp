// A test build of the program whose conversation commits the processor fault that its input
// names, as no input of the real conversation can: "a" a write through a null pointer, "o" a
// write at the very end of the address space (WebAssembly has memory at address 0, but none
// there), "d" an integer division by zero, "i" the processor's trap instruction, "s" a
// recursion without bound that overflows the stack, "f" an open of a file, which a confined
// program may not make. It runs in the real frame, through the frame's
// own entry, and ends with no_fault_status where the processor goes on instead (a division by zero
// does not trap on every processor). Anything else ends normally.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "console/input.h"
#include "frame/frame.h"
#include "support/fault_cases.h"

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

// Volatile, so that the compiler can know neither the address nor the operands, and keeps
// the accesses.
volatile int* volatile nowhere = nullptr;
volatile int* volatile beyond = reinterpret_cast<int*>(~std::uintptr_t{0} & ~std::uintptr_t{15});
volatile int dividend = 1;
volatile int zero = 0;
const volatile char first = 1;
bool went_on = false;

void commit_fault() {
  switch (get()) {
    case 'a':
      *nowhere = 1;
      break;
    case 'o':
      *beyond = 1;
      break;
    case 'd':
      dividend = dividend / zero;
      went_on = true;
      break;
    case 'i':
      __builtin_trap();
    case 's':
      descend(0, &first);
      break;
    case 'f':
      if (std::FILE* file = std::fopen("faulty.cpp", "r")) std::fclose(file);
      went_on = true;
      break;
    default:
      break;
  }
}

}  // namespace
}  // namespace saladorium

int main() {
  const int status = saladorium::run_program(saladorium::commit_fault);
  return saladorium::went_on ? saladorium::testing::no_fault_status : status;
}
