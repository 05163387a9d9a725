// The platform on POSIX systems (POSIX.1-2008 with XSI, nothing more). Line ends are LF in and
// out, so text mode changes nothing. Bytes are read unlocked, as the program has one thread and
// a read is the one call made per byte; a put-back, a check for the end and a write are made
// once per answer or per line, with the plain calls. Faults arrive as signals, handled on an
// alternate stack.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include "platform/platform.h"

namespace saladorium::platform {

namespace {

// The handler that catch_faults was given. A signal handler can be given no argument, so it
// is kept here, and stored and loaded atomically, as a signal handler may read it. The
// compiler's atomic operations stand in for <atomic>, which with libstdc++ needs GNU
// extensions of the C library.
fault_handler the_handler = nullptr;
static_assert(__atomic_always_lock_free(sizeof(fault_handler), nullptr));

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
  __atomic_load_n(&the_handler, __ATOMIC_ACQUIRE)(kind_of(signal_number));
}

}  // namespace

bool set_up_standard_streams(standard_streams& streams) {
  streams = standard_streams{stdin, stdout, stderr};
  return std::setvbuf(stderr, nullptr, _IONBF, 0) == 0 &&
         std::setvbuf(stdout, nullptr, _IONBF, 0) == 0;
}

bool is_regular_file(std::FILE* stream) {
  struct stat status {};
  const int fd = fileno(stream);
  return fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

int read_byte(std::FILE* stream) {
  const int c = getc_unlocked(stream);
  if (c != EOF) return c;
  if (std::ferror(stream) != 0) return read_failure;
  std::clearerr(stream);
  return end_of_stream;
}

bool put_back(std::FILE* stream, int byte) {
  return std::ungetc(byte, stream) != EOF;
}

std::size_t write_bytes(std::FILE* stream, const char* data, std::size_t size) {
  return std::fwrite(data, 1, size, stream);
}

bool catch_faults(fault_handler handler) {
  alignas(16) static std::array<char, std::size_t{64} * 1024> fault_stack;
  __atomic_store_n(&the_handler, handler, __ATOMIC_RELEASE);
  const stack_t stack{.ss_sp = fault_stack.data(), .ss_flags = 0, .ss_size = fault_stack.size()};
  if (sigaltstack(&stack, nullptr) != 0) return false;
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  if (sigemptyset(&action.sa_mask) != 0) return false;
  bool caught = true;
  for (const int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
    caught = sigaction(signal_number, &action, nullptr) == 0 && caught;
  }
  return caught;
}

void write_now(standard_stream stream, const char* data, std::size_t size) {
  const int fd = stream == standard_stream::output ? STDOUT_FILENO : STDERR_FILENO;
  [[maybe_unused]] const ssize_t written = write(fd, data, size);
}

void end_now(int status) {
  _exit(status);
}

}  // namespace saladorium::platform
