// The confinement of a Linux process, on the real platform: a child that confines itself can
// no longer open a file, make a socket or start a program, each of which it could do before;
// each attempt ends it through the fault handler, as a forbidden call.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"

namespace saladorium {
namespace {

// How a child ends: the attempt's result, or the kind of fault that ended it.
constexpr int succeeded = 10;
constexpr int failed = 11;
constexpr int forbidden = 12;
constexpr int other_fault = 13;
constexpr int not_confined = 77;

void end_by_kind(platform::fault_kind kind) {
  platform::end_now(kind == platform::fault_kind::forbidden_call ? forbidden : other_fault);
}

enum class attempt { open_file, make_socket, start_program };

// Makes the attempt; returns whether it succeeded. A program started ends with `succeeded`.
bool make(attempt what) {
  switch (what) {
    case attempt::open_file:
      return open("/dev/null", O_RDONLY) >= 0;
    case attempt::make_socket:
      return socket(AF_UNIX, SOCK_STREAM, 0) >= 0;
    case attempt::start_program:
      execl("/bin/sh", "sh", "-c", "exit 10", static_cast<char*>(nullptr));
      return false;
  }
  return false;
}

// Runs `what` in a child, confined first when `confined`; returns how the child ended.
int child_status(attempt what, bool confined) {
  const pid_t child = fork();
  if (child == 0) {
    if (!platform::catch_faults(end_by_kind)) _exit(other_fault);
    if (confined && !platform::confine()) _exit(not_confined);
    _exit(make(what) ? succeeded : failed);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(confinement, ForbidsWhatItAllowedBefore) {
  if (child_status(attempt::open_file, true) == not_confined) {
    GTEST_SKIP() << "the filter cannot be installed here (qemu-user refuses it), or this build "
                    "is configured without confinement";
  }
  for (const attempt what : {attempt::open_file, attempt::make_socket, attempt::start_program}) {
    SCOPED_TRACE(static_cast<int>(what));
    EXPECT_EQ(child_status(what, false), succeeded);
    EXPECT_EQ(child_status(what, true), forbidden);
  }
}

}  // namespace
}  // namespace saladorium
