// The program frame: sets up the standard files, runs the conversation once, closes the files,
// and reports any unhandled error with status 1. At the end it closes the platform's standard
// output (checked) and standard error; standard input is left to the process's exit, as
// nothing can fail there.
#ifndef SALADORIUM_FRAME_FRAME_H_
#define SALADORIUM_FRAME_FRAME_H_

#include <cstddef>

#include "console/errors.h"
#include "platform/platform.h"

namespace saladorium {

// Lays out the report of error `name` with `message` in `out` (at most `size` bytes, cut if
// longer) and returns its length: LF, "raised ", the name, " : " and the message if any, LF.
// Async-signal-safe.
std::size_t compose_report(char* out, std::size_t size, const char* name, const char* message);

// Writes the report of `failure` on `stream`. A failed write is ignored: there is nowhere
// left to report it.
void report(platform::standard_stream stream, const error& failure);

// Closes standard_error, standard_output and standard_input, in that order: an output whose
// last line is unfinished gets a line end, the input needs nothing. The descriptors beneath stay
// open for run_program to close. Raises device_error if a line end is refused.
void close_standard_files();

// The conversation that a run holds: the dialogue, or a test's own.
using conversation = void (*)();

// The whole process around `converse`: set-up, the conversation, closing the standard files,
// then the platform's standard output and, last, standard error. Returns 0 if the conversation
// returns and standard output closes, 1 after reporting an unhandled error (a failed close of
// standard output included). A failed close of standard error is ignored: nowhere to report.
int run_program(conversation converse);

}  // namespace saladorium

#endif  // SALADORIUM_FRAME_FRAME_H_
