// A test build whose conversation commits the fault its input names: "a" a write through null,
// "o" a write at the end of the address space (WebAssembly has memory at 0, but none there),
// "d" an integer division by zero, "i" the trap instruction, "s" unbounded recursion, "f" a
// file open, which a confined program may not make, "x" (x86_64 only) a call with i386's
// numbers, "2" a double free and "m" a smashed stack (the C library's own fatal errors; the
// stack only where the compiler guards it). It
// runs in the real frame and ends with no_fault_status if the processor goes on (not every one
// traps on division by zero). Anything else ends normally.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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

// Writes past the end of a local array, over the stack protector's guard; the function's
// return then finds it changed. `overrun` is volatile so that no compiler sees the length, and
// each byte is a volatile store, which no compiler may drop as a dead store (g++ 12 dropped a
// memset of it on i386). Never inlined: in a caller's larger frame the array need not lie next
// to the guard.
volatile std::size_t overrun = 64;
[[gnu::noinline]] void smash_stack() {
  char local[16];
  volatile char* start = local;
  for (std::size_t i = 0; i < overrun; ++i) {
    start[i] = 'x';
  }
}

void free_twice() {
  void* volatile block = std::malloc(32);
  std::free(block);
  std::free(block);
}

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
    case 'x':
#if defined(__x86_64__)
      asm volatile("int $0x80" : : "a"(20) : "memory");  // i386's getpid
#endif
      went_on = true;
      break;
    case '2':
      if (!testing::sanitized) free_twice();
      went_on = true;
      break;
    case 'm':
      // Without the compiler's guard, the overrun would go unnoticed or fault elsewhere.
      if (!testing::sanitized && testing::stack_protected) smash_stack();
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
