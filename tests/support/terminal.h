// Runs the built program on a real pseudo-terminal, as a user at a console would, so that a
// test can see what is on the screen before it types.
#ifndef SALADORIUM_TESTS_SUPPORT_TERMINAL_H_
#define SALADORIUM_TESTS_SUPPORT_TERMINAL_H_

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace saladorium::testing {

struct terminal_session {
  int master;        // the terminal's side that the test reads and types on
  pid_t child;       // the program
  std::string seen;  // everything the terminal has shown so far (line ends as CR LF)
};

// Starts `program` in `session` with a new pseudo-terminal as its standard files, after
// `prepare` where there is one, run in the program's process before it starts (it ends that
// process itself where it fails). Fails, naming the system's reason, where no pseudo-terminal
// can be opened (no /dev/pts mounted, as in some chroots and containers); `session` then has
// no program.
::testing::AssertionResult start_on_terminal(const char* program, terminal_session& session,
                                             void (*prepare)() = nullptr);

// Reads what the terminal shows until `wanted` has appeared, or gives up after ten seconds, or
// at once without a terminal. Returns whether it appeared.
bool read_until(terminal_session& session, std::string_view wanted);

// Types `text` on the terminal. Returns whether all of it was taken.
bool type(terminal_session& session, std::string_view text);

// Waits for the program to end and returns its exit status (128 + signal if one ended it).
// A program still running after ten seconds is killed. Returns -1 if no program was started.
int end_of(terminal_session& session);

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_TERMINAL_H_
