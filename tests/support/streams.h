// Real streams for tests: input from a temporary regular file or from a pipe, and what is
// left to read in a stream.
#ifndef SALADORIUM_TESTS_SUPPORT_STREAMS_H_
#define SALADORIUM_TESTS_SUPPORT_STREAMS_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/memory.h"  // input_kind

namespace saladorium::testing {

// A stream that reads `text`: a temporary regular file, or the read end of a pipe whose write
// end is already closed (so `text` must fit in the pipe's buffer).
std::FILE* open_input(std::string_view text, input_kind kind);

// Everything that is left to read in `stream`.
std::string rest_of(std::FILE* stream);

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_STREAMS_H_
