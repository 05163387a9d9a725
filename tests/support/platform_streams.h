// Streams that each platform makes its own way, for the tests that need a pipe, and the
// process's standard input moved onto one for a while.
#ifndef SALADORIUM_TESTS_SUPPORT_PLATFORM_STREAMS_H_
#define SALADORIUM_TESTS_SUPPORT_PLATFORM_STREAMS_H_

#include <cstdio>
#include <string_view>

namespace saladorium::testing {

// The read end of a pipe that holds `text` and whose write end is closed already (so `text`
// must fit in the pipe's buffer).
std::FILE* open_pipe_reading(std::string_view text);

// Makes the process's standard input descriptor read what `stream` reads; returns a copy of
// the descriptor it had, for restore_standard_input.
int redirect_standard_input(std::FILE* stream);

// Gives the process's standard input back the descriptor that `saved` copied, and closes it.
void restore_standard_input(int saved);

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_PLATFORM_STREAMS_H_
