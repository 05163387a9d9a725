// The POSIX side (POSIX.1-2008 with XSI, nothing more). Line ends are LF, so text mode
// changes nothing. Input goes through stdin's stream, unlocked as the program has one thread
// (stream_input.cpp); output goes to the descriptors (descriptor_output.cpp). Faults arrive as
// signals, handled on an alternate stack.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>

#include "platform/confinement.h"
#include "platform/descriptor_output.h"
#include "platform/platform.h"
#include "platform/stream_input.h"

namespace saladorium::platform {

namespace {

// The handler passed to catch_faults, in a file-scope variable because a signal handler takes
// no user data. It is set before sigaction installs on_signal, on the only thread, so on_signal
// never reads it torn.
fault_handler the_handler = nullptr;

fault_kind kind_of(int signal_number) {
  switch (signal_number) {
    case SIGFPE:
      return fault_kind::arithmetic;
    case SIGILL:
    case SIGTRAP:  // the trap instruction of arm64 and ppc64el, among others
      return fault_kind::illegal_instruction;
    case SIGBUS:
      return fault_kind::bus;
    case SIGSYS:  // raised by a confined process's filter
      return fault_kind::forbidden_call;
    default:
      return fault_kind::invalid_memory;
  }
}

// A forbidden call's report carries the call's number, and its architecture where that is
// not the build's own; the kernel gives both with a filter's SIGSYS.
void on_signal(int signal_number, siginfo_t* info, void* /*context*/) {
  fault what{kind_of(signal_number)};
#ifdef si_syscall               // Linux's SIGSYS record
  constexpr int by_filter = 1;  // the kernel's SYS_SECCOMP, which the C library does not name
  if (signal_number == SIGSYS && info->si_code == by_filter) {
    what.call = info->si_syscall;
    const auto architecture = static_cast<std::uint32_t>(info->si_arch);
    what.architecture = architecture == filter_architecture() ? 0 : architecture;
  }
#else
  static_cast<void>(info);
#endif
  the_handler(what);
}

// Sets aside the stack that on_signal runs on, so that a stack overflow can still be reported.
// Returns false if the system refused it.
bool set_fault_stack() {
  alignas(16) static std::array<char, std::size_t{64} * 1024> fault_stack;
  // Assigned member by member: the systems do not agree on the order of stack_t's members.
  stack_t stack{};
  stack.ss_sp = fault_stack.data();
  stack.ss_size = fault_stack.size();
  stack.ss_flags = 0;
  return sigaltstack(&stack, nullptr) == 0;
}

}  // namespace

// Standard input's buffer is given here rather than left to the C library's first read, which
// would ask the file's kind and size (calls the confinement refuses). 64 KiB: a pipe's whole
// capacity, and 16 times fewer reads than the C library's own 4 KiB on a long input.
bool set_up_standard_streams() {
  static std::array<char, std::size_t{64} * 1024> input_buffer;
  return std::setvbuf(stdin, input_buffer.data(), _IOFBF, input_buffer.size()) == 0;
}

bool is_regular_file(standard_stream stream) {
  struct stat status {};
  return fstat(descriptor_of(stream), &status) == 0 && S_ISREG(status.st_mode);
}

// Unlocked: the program has one thread.
int getc_of_standard_input() {
  return getc_unlocked(stdin);
}

std::ptrdiff_t write_descriptor(int fd, const char* data, std::size_t size) {
  return write(fd, data, size);
}

int close_descriptor(int fd) {
  return close(fd);
}

// Without its own stack a fault is still reported, but for a stack overflow, which then finds
// no stack to run the handler on; the refusal is still told. SIGABRT is set to its default
// here too, as the ending of the C library's fatal errors.
bool catch_faults(fault_handler handler) {
  the_handler = handler;
  const bool stack_kept = set_fault_stack();
  struct sigaction action {};
  action.sa_sigaction = on_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigset_t handled{};
  if (sigemptyset(&action.sa_mask) != 0 || sigemptyset(&handled) != 0) return false;
  bool caught = true;
  for (const int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) {
    caught = sigaction(signal_number, &action, nullptr) == 0 &&
             sigaddset(&handled, signal_number) == 0 && caught;
  }
  // A signal blocked by the launcher would end the process silently when the fault comes.
  caught = sigprocmask(SIG_UNBLOCK, &handled, nullptr) == 0 && caught;
  // SIGABRT at its default, whatever the launcher left (an ignored signal stays ignored across
  // exec): the C library's abort then ends the process at its first signal, as it reports a
  // fatal error, without asking anything more of the system.
  caught = std::signal(SIGABRT, SIG_DFL) != SIG_ERR && caught;
  return caught && stack_kept;
}

void write_now(standard_stream stream, const char* data, std::size_t size) {
  static_cast<void>(write_all_on(descriptor_of(stream), data, size));
}

void end_now(int status) {
  _exit(status);
}

}  // namespace saladorium::platform
