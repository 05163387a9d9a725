// read_byte and put_back on stdin's C stream, for the POSIX and Windows sides, and
// last_system_error, which reads the errno that these reads and descriptor_output.cpp leave.
#include "platform/stream_input.h"

#include <cerrno>
#include <cstdio>

namespace saladorium::platform {

namespace {

// After getc gave EOF: read_failure (errno set by the read) or end_of_stream. Clears the
// stream's flags so that the next read asks the system again.
int end_or_failure() {
  const bool failed = std::ferror(stdin) != 0;
  std::clearerr(stdin);
  return failed ? read_failure : end_of_stream;
}

// Slow path after getc returned EOF: end of input or failure, retrying reads that a signal
// interrupted. Kept out of line so that the fast path stays inlinable.
[[gnu::cold]] int after_no_byte() {
  const int c = end_or_failure();
  return c == read_failure && errno == EINTR ? read_through_interrupts(take_input_byte) : c;
}

}  // namespace

int take_input_byte() {
  const int c = getc_of_standard_input();
  return c != EOF ? c : end_or_failure();
}

int read_byte(standard_stream stream) {
  if (stream != standard_stream::input) return read_failure;
  const int c = getc_of_standard_input();
  return c != EOF ? c : after_no_byte();
}

bool put_back(standard_stream stream, int byte) {
  return stream == standard_stream::input && std::ungetc(byte, stdin) != EOF;
}

int last_system_error() {
  return errno;
}

}  // namespace saladorium::platform
