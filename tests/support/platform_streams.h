// Streams that each platform makes its own way, for the tests that need a pipe, a stream
// that refuses every write, or one that fails every read.
#ifndef SALADORIUM_TESTS_SUPPORT_PLATFORM_STREAMS_H_
#define SALADORIUM_TESTS_SUPPORT_PLATFORM_STREAMS_H_

#include <cstdio>
#include <string_view>

namespace saladorium::testing {

// The read end of a pipe that holds `text` and whose write end is closed already (so `text`
// must fit in the pipe's buffer).
std::FILE* open_pipe_reading(std::string_view text);

// An unbuffered output stream that refuses every write.
std::FILE* open_refusing_output();

// An input stream on which every read fails (not merely ends).
std::FILE* open_unreadable_input();

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_PLATFORM_STREAMS_H_
