// The program frame: sets up the standard files, runs the conversation once, closes the files,
// and reports an error that nothing else handled, ending the process with status 1. At the end
// of a run it also closes the platform's standard output and standard error, checking the
// first; standard input is left for the process's exit to close, as nothing can fail there.
#ifndef SALADORIUM_FRAME_FRAME_H_
#define SALADORIUM_FRAME_FRAME_H_

#include <cstddef>

#include "console/errors.h"
#include "platform/platform.h"

namespace saladorium {

// Lays out the report of an error named `name` with `message` in `out` (at most `size` bytes,
// cut short if it does not fit) and returns its length: a line end, "raised ", the name, " : "
// and the message when there is one, and a line end. Safe to call in a signal handler.
std::size_t compose_report(char* out, std::size_t size, const char* name, const char* message);

// Writes the report of `failure` on `stream`. A refused write is not retried: there is no
// other place left to report it.
void report(platform::standard_stream stream, const error& failure);

// Closes standard_error, standard_output and standard_input, in that order: an output file
// whose line is not ended gets one line end. The platform streams stay open. Raises
// device_error if that line end is refused.
void close_standard_files();

// The conversation that a run holds: the dialogue, or a test's own.
using conversation = void (*)();

// The whole process around `converse`: set-up, the conversation, closing the standard files,
// then closing the platform's standard output and, last, its standard error. Returns the exit
// status: 0 when the conversation returns and standard output closes, 1 after the report of
// an unhandled error (a refused close of standard output among them). A refused close of
// standard error has no place left to be reported and leaves the status as it is.
int run_program(conversation converse);

}  // namespace saladorium

#endif  // SALADORIUM_FRAME_FRAME_H_
