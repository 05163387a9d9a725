// Runs the built program as a separate process with its standard files bound as a test
// asks, and collects what it wrote and how it ended.
#ifndef SALADORIUM_TESTS_SUPPORT_PROCESS_H_
#define SALADORIUM_TESTS_SUPPORT_PROCESS_H_

#include <string>
#include <string_view>
#include <vector>

namespace saladorium::testing {

enum class stdin_kind { regular_file, pipe, closed, directory };
enum class stdout_kind { regular_file, pipe, full_device, closed };

struct run_options {
  const char* program = SALADORIUM_PROGRAM;
  stdin_kind input = stdin_kind::regular_file;
  stdout_kind output = stdout_kind::regular_file;
  bool close_error = false;
  std::vector<std::string> arguments = {};
};

struct run_result {
  std::string out;
  std::string err;
  int exit_status;  // the exit status, or 128 + the signal that ended the process
};

// Runs the program with `input` as its standard input.
run_result run_program(std::string_view input, const run_options& options = {});

// The lines of `text`, each without its line end; a last line with no line end counts too.
std::vector<std::string> lines_of(std::string_view text);

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_PROCESS_H_
