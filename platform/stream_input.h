// The input path that the POSIX and Windows platforms share. There standard input is read
// through the C library's stream, whose buffer and one byte of put-back serve the readers'
// look-ahead. Each of the two platform files gives the one call declared first here, the
// stream's byte in its fastest form; stream_input.cpp makes read_byte and put_back of it.
// Nothing above the platform includes this header.
#ifndef SALADORIUM_PLATFORM_STREAM_INPUT_H_
#define SALADORIUM_PLATFORM_STREAM_INPUT_H_

#include <cerrno>

#include "platform/platform.h"

namespace saladorium::platform {

// The C library's getc on its standard input stream: the next byte (0 to 255), or EOF with
// the stream's end or error indicator set.
int getc_of_standard_input();

// The next byte from standard input's C stream, end_of_stream, or read_failure with errno set
// by the failed read. Neither an end nor a failure is remembered by the stream: the next call
// asks the platform again.
int take_input_byte();

// Calls `take_byte`, which behaves as take_input_byte, until it gives a byte, an end, or a
// failure other than a read interrupted by a signal before it took anything, which is read
// again. Returns what it gave last.
template <typename TakeByte>
int read_through_interrupts(TakeByte take_byte) {
  for (;;) {
    const int c = take_byte();
    if (c != read_failure || errno != EINTR) return c;
  }
}

}  // namespace saladorium::platform

#endif  // SALADORIUM_PLATFORM_STREAM_INPUT_H_
