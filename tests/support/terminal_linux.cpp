// The program on a pseudo-terminal made by forkpty, which glibc offers on Linux.
#include "support/terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "support/process.h"

namespace saladorium::testing {

terminal_session start_on_terminal(const char* program, void (*prepare)()) {
  terminal_session session{-1, -1, ""};
  session.child = forkpty(&session.master, nullptr, nullptr, nullptr);
  if (session.child == 0) {
    if (prepare != nullptr) prepare();
    start_program(program, {});
  }
  return session;
}

bool read_until(terminal_session& session, std::string_view wanted) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (session.seen.find(wanted) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd ready{.fd = session.master, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char chunk[1024];
    const ssize_t n = read(session.master, chunk, sizeof chunk);
    if (n <= 0) return false;
    session.seen.append(chunk, n);
  }
  return true;
}

bool type(terminal_session& session, std::string_view text) {
  return write(session.master, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

int end_of(terminal_session& session) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (waitpid(session.child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(session.child, SIGKILL);  // a hung program must not hang the tests too
      waitpid(session.child, &status, 0);
      break;
    }
    usleep(10'000);
  }
  close(session.master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace saladorium::testing
