// Byte reads with one byte of put-back on standard input's C stream, for the POSIX and the
// Windows platform alike, and the number of the system's reason for a refusal, which these
// reads and the writes and closes of descriptor_output.cpp all leave in errno.
#include "platform/stream_input.h"

#include <cerrno>
#include <cstdio>

namespace saladorium::platform {

namespace {

// What a getc that gave EOF means: read_failure, with errno set by the failed read, or
// end_of_stream. The stream forgets either, so that the next read asks the platform again.
int end_or_failure() {
  const bool failed = std::ferror(stdin) != 0;
  std::clearerr(stdin);
  return failed ? read_failure : end_of_stream;
}

// The rest of a read whose getc gave EOF: its end or failure, or, after a read interrupted
// before it took anything, what the reads made again give. Kept out of line as cold, so that
// the readers' loops over the stream's buffer stay small enough to inline read_byte.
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
