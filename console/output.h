// Console output: the two output files and the three calls that write text on the current
// output. Writes are unbuffered and checked: a refused write raises device_error with its
// location.
#ifndef SALADORIUM_CONSOLE_OUTPUT_H_
#define SALADORIUM_CONSOLE_OUTPUT_H_

#include <cstddef>
#include <string_view>

#include "platform/platform.h"

namespace saladorium {

// An output file over a platform stream. `col` is 1 at the start and after a line end, plus
// one per character written; no line or page limit. `line_open` is `col != 1` in a form that
// a fault handler may read.
struct output_file {
  platform::standard_stream stream;
  std::size_t col;
  platform::signal_flag line_open = 0;
};

// The standard files, on the platform's standard output and standard error.
extern output_file standard_output;
extern output_file standard_error;

// The file that put, put_line and new_line write on: standard_output for the whole run.
output_file& current_output();

// Writes `text` (no line end in it) on `file` in one write. Raises device_error if refused,
// leaving `col` unchanged.
void put(output_file& file, std::string_view text);

// Writes one line end on `file` and sets its `col` to 1. Raises device_error if refused.
void new_line(output_file& file);

// Writes `text` and one line end on `file`. Raises device_error if refused.
void put_line(output_file& file, std::string_view text);

// The same three operations on the current output.
void put(std::string_view text);
void new_line();
void put_line(std::string_view text);

// Ends `file`'s current line if it holds anything (col is not 1), as closing a file does.
// Raises device_error if the line end is refused.
void terminate_line(output_file& file);

}  // namespace saladorium

#endif  // SALADORIUM_CONSOLE_OUTPUT_H_
