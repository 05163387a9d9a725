// Runs the built program as a separate process with its standard files bound as a test
// asks, and collects what it wrote and how it ended.
#ifndef SALADORIUM_TESTS_SUPPORT_PROCESS_H_
#define SALADORIUM_TESTS_SUPPORT_PROCESS_H_

#include <string>
#include <string_view>
#include <vector>

namespace saladorium::testing {

enum class stdin_kind { regular_file, pipe, closed, directory };
// full_pipe: a pipe already full when the program starts, so that its first write blocks until
// the test reads; what the test put in it first is not part of run_result::out.
// closed_pipe: a pipe whose reader has gone before the program writes.
enum class stdout_kind { regular_file, pipe, full_pipe, closed_pipe, full_device, closed };

struct run_options {
  const char* program = SALADORIUM_PROGRAM;
  stdin_kind input = stdin_kind::regular_file;
  stdout_kind output = stdout_kind::regular_file;
  bool close_error = false;
  bool ignore_sigpipe = false;  // the program starts with SIGPIPE ignored, else at its default
  bool ignore_sigabrt = false;  // the same for SIGABRT
  bool as_init = false;         // the program is PID 1 of a PID namespace of its own (Linux only)
  std::vector<std::string> arguments = {};
  std::vector<std::string> environment = {};  // NAME=VALUE added to the test's own
  int fault_signal = 0;  // when not 0, sent once the program sleeps (waiting to read or write)
};

// The status of a run with `as_init` where no PID namespace could be made (no privilege for it).
inline constexpr int no_pid_namespace = 125;

struct run_result {
  std::string out;
  std::string err;
  int exit_status;  // the exit status, or 128 + the signal that ended the process
};

// Replaces the calling process, a child made for a test, with `program` and its `arguments`,
// through the emulator that runs the tests when the program is built for another architecture.
// Ends the child with status 127 if it cannot be started.
[[noreturn]] void start_program(const char* program, const std::vector<std::string>& arguments);

// Waits until process `pid` sleeps, as it does once it waits for input or for room in a pipe.
// Gives up after ten seconds and returns false.
bool wait_until_sleeping(int pid);

// Runs the program with `input` as its standard input.
run_result run_program(std::string_view input, const run_options& options = {});

// The lines of `text`, each without its line end; a last line with no line end counts too.
inline std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_PROCESS_H_
