// The input path shared by the POSIX and Windows sides: standard input read through the C
// library's stream, whose buffer and one byte of put-back serve the readers' look-ahead. Each
// side gives getc_of_standard_input; stream_input.cpp builds read_byte and put_back on it.
// Only the platform includes this header.
#ifndef SALADORIUM_PLATFORM_STREAM_INPUT_H_
#define SALADORIUM_PLATFORM_STREAM_INPUT_H_

#include <cerrno>

#include "platform/platform.h"

namespace saladorium::platform {

// getc on stdin, in the side's fastest form: a byte (0 to 255), or EOF with the stream's end
// or error flag set. The seam that the tests replace.
int getc_of_standard_input();

// One read of stdin: a byte, end_of_stream, or read_failure with errno set. Clears the end and
// error flags, so the next call reads again. No retry.
int take_input_byte();

// Calls `take_byte` (as take_input_byte) and retries while a signal interrupted the read
// (read_failure with EINTR). Returns the first byte, end or other failure.
template <typename TakeByte>
int read_through_interrupts(TakeByte take_byte) {
  for (;;) {
    const int c = take_byte();
    if (c != read_failure || errno != EINTR) return c;
  }
}

}  // namespace saladorium::platform

#endif  // SALADORIUM_PLATFORM_STREAM_INPUT_H_
