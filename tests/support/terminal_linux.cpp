// The program on a pseudo-terminal made by forkpty, which glibc offers on Linux.
#include "support/terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "support/process.h"

namespace saladorium::testing {

::testing::AssertionResult start_on_terminal(const char* program, terminal_session& session,
                                             void (*prepare)()) {
  session = terminal_session{-1, -1, ""};
  const pid_t child = forkpty(&session.master, nullptr, nullptr, nullptr);
  // Only the child sees 0 here, and start_program never returns, so the code below runs in the
  // test's process alone.
  if (child == 0) {
    if (prepare != nullptr) prepare();
    start_program(program, {});
  }
  if (child < 0) {
    // Saved at once, since later library calls may change errno.
    const int reason = errno;
    session.master = -1;
    return ::testing::AssertionFailure()
           << "cannot open a pseudo-terminal for the program (forkpty: " << std::strerror(reason)
           << "): the terminal tests need one, and /dev/pts mounted";
  }
  session.child = child;
  return ::testing::AssertionSuccess();
}

bool read_until(terminal_session& session, std::string_view wanted) {
  if (session.master < 0) return session.seen.find(wanted) != std::string::npos;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The search covers all of seen, so text shown before this call counts, and a match split
  // between two reads is still found.
  while (session.seen.find(wanted) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd ready{.fd = session.master, .events = POLLIN, .revents = 0};
    // The wait is cut into steps of 100 ms so that the deadline is checked even while the terminal
    // stays silent.
    if (poll(&ready, 1, 100) <= 0) continue;
    char chunk[1024];
    const ssize_t n = read(session.master, chunk, sizeof chunk);
    // On Linux this read fails once the program's side is closed, so an ended program stops the
    // wait before the deadline.
    if (n <= 0) return false;
    session.seen.append(chunk, n);
  }
  return true;
}

bool type(terminal_session& session, std::string_view text) {
  // Without a terminal the descriptor is -1, so write fails and the result is false.
  return write(session.master, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

int end_of(terminal_session& session) {
  if (session.child <= 0) return -1;  // kill would take -1 for every process there is
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (waitpid(session.child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(session.child, SIGKILL);  // a hung program must not hang the tests too
      // Collects the killed child; its status then gives 128 + 9 = 137.
      waitpid(session.child, &status, 0);
      break;
    }
    usleep(10'000);
  }
  // Closed only after the program has ended, because closing it earlier would hang up the
  // program's terminal.
  close(session.master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace saladorium::testing
