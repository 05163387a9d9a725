// The platform on POSIX systems. Line ends are LF in and out, so text mode changes nothing.
// Bytes are read unlocked (the program has one thread; a read is the one call made per byte);
// POSIX has no unlocked write, and one is made per line or prompt. Faults arrive as signals,
// handled on an alternate stack.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include "platform/platform.h"

namespace saladorium::platform {

namespace {

fault_kind kind_of(int signal_number) {
  switch (signal_number) {
    case SIGFPE:
      return fault_kind::arithmetic;
    case SIGILL:
      return fault_kind::illegal_instruction;
    case SIGBUS:
      return fault_kind::bus;
    default:
      return fault_kind::invalid_memory;
  }
}

extern "C" void on_signal(int signal_number) {
  on_processor_fault(kind_of(signal_number));
}

}  // namespace

void use_text_mode() {}

bool is_regular_file(std::FILE* stream) {
  struct stat status {};
  const int fd = fileno(stream);
  return fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

int read_byte(std::FILE* stream) {
  return getc_unlocked(stream);
}

bool read_failed(std::FILE* stream) {
  return ferror(stream) != 0;
}

void forget_end(std::FILE* stream) {
  clearerr(stream);
}

std::size_t write_bytes(std::FILE* stream, const char* data, std::size_t size) {
  return std::fwrite(data, 1, size, stream);
}

void catch_faults() {
  alignas(16) static std::array<char, std::size_t{64} * 1024> fault_stack;
  const stack_t stack{.ss_sp = fault_stack.data(), .ss_flags = 0, .ss_size = fault_stack.size()};
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    sigaction(signal_number, &action, nullptr);
  }
}

void write_now(standard_stream stream, const char* data, std::size_t size) {
  const int fd = stream == standard_stream::output ? STDOUT_FILENO : STDERR_FILENO;
  [[maybe_unused]] const ssize_t written = write(fd, data, size);
}

void end_now(int status) {
  _exit(status);
}

}  // namespace saladorium::platform
