// catch_faults on POSIX when the system refuses the alternate stack: it says so, and a fault
// other than a stack overflow still reaches the handler.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "platform/platform.h"

namespace saladorium {
namespace {

constexpr int handled = 21;
constexpr int stack_given = 22;

void end_handled(const platform::fault& /*what*/) {
  platform::end_now(handled);
}

// Runs on an alternate stack of the test's own, where the system refuses to change the
// alternate stack; catch_faults is called there, and then a fault is raised.
void catch_faults_on_alternate_stack(int /*signal_number*/) {
  if (platform::catch_faults(end_handled)) _exit(stack_given);
  raise(SIGSEGV);
  _exit(0);
}

// Runs catch_faults in a child while the alternate stack cannot be set; returns how the child
// ended (its exit status, or 128 + the signal that ended it).
int child_status() {
  const pid_t child = fork();
  if (child == 0) {
    static std::array<char, 1 << 16> own_stack;
    stack_t stack{};
    stack.ss_sp = own_stack.data();
    stack.ss_size = own_stack.size();
    stack.ss_flags = 0;
    struct sigaction action {};
    action.sa_handler = catch_faults_on_alternate_stack;
    action.sa_flags = SA_ONSTACK;
    if (sigaltstack(&stack, nullptr) != 0 || sigaction(SIGUSR1, &action, nullptr) != 0) _exit(1);
    raise(SIGUSR1);
    _exit(2);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(fault_stack, RefusedStackStillCatchesFaults) {
  EXPECT_EQ(child_status(), handled);
}

}  // namespace
}  // namespace saladorium
