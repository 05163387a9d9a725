// The program when its surroundings fail: closed or refusing standard files, no memory for
// the ring, and processor faults. Each must end with status 1 and the one report line, and
// write nothing else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/fault_cases.h"
#include "support/fault_report.h"
#include "support/launcher.h"
#include "support/process.h"
#include "support/terminal.h"
#include "support/transcript.h"

namespace saladorium::testing {
namespace {

const std::regex device_report(
    R"(\nraised SALADORIUM\.CONSOLE\.DEVICE_ERROR : (input|output)\.cpp:[0-9]+\n)");

TEST(faults, RefusedOrClosedOutput) {
  for (const stdout_kind output : {stdout_kind::full_device, stdout_kind::closed}) {
    const run_result run = run_program("apple\n3\n", {.output = output});
    EXPECT_TRUE(std::regex_match(run.err, device_report)) << run.err;
    EXPECT_TRUE(run.err.find("output.cpp:") != std::string::npos) << run.err;
    EXPECT_EQ(run.exit_status, 1);
  }
}

TEST(faults, BothOutputsClosed) {
  const run_result run =
      run_program("apple\n3\n", {.output = stdout_kind::closed, .close_error = true});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_status, 1);
}

TEST(faults, UnreadableInput) {
  for (const stdin_kind input : {stdin_kind::closed, stdin_kind::directory}) {
    const run_result run = run_program("", {.input = input});
    EXPECT_EQ(run.out, std::string(opening) + std::string(first_question) + "\n");
    EXPECT_TRUE(std::regex_match(run.err, device_report)) << run.err;
    EXPECT_TRUE(run.err.find("input.cpp:") != std::string::npos) << run.err;
    EXPECT_EQ(run.exit_status, 1);
  }
}

// A fault that the program commits itself ends the run with its report and status 1, where
// the processor faults at all.
class committed_fault : public ::testing::TestWithParam<fault_case> {};

// Whether the tests' programs run under an emulator (qemu-user) rather than on the processor.
bool emulated() {
  return program_launcher[0] != nullptr;
}

#if defined(__mips__)
constexpr bool mips = true;
#else
constexpr bool mips = false;
#endif

TEST_P(committed_fault, Reported) {
  const run_result run = run_program(GetParam().input, {.program = SALADORIUM_FAULTY_PROGRAM});
  if (run.exit_status == no_fault_status) {
    GTEST_SKIP() << "this processor does not fault there";
  }
  // MIPS divides with a trap instruction whose code says "division by zero", which Linux
  // delivers as SIGFPE; qemu-user (7.2) ignores the code and delivers SIGTRAP.
  if (mips && emulated() && std::string_view(GetParam().input) == "d" &&
      run.err.find("illegal instruction") != std::string::npos) {
    GTEST_SKIP() << "qemu-user delivers MIPS's division-by-zero trap as SIGTRAP, not SIGFPE";
  }
  expect_fault_reported(run, GetParam(), "\n");
}

INSTANTIATE_TEST_SUITE_P(faults, committed_fault, ::testing::ValuesIn(committed_faults));

// Blocked on its very first write, standard output still stands at the start of a line: the
// report ends no line there.
TEST(faults, FaultAtLineStartNoLineEnd) {
  const run_result run =
      run_program("apple\n3\n", {.output = stdout_kind::full_pipe, .fault_signal = SIGSEGV});
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "\nraised STORAGE_ERROR : stack overflow or invalid memory access\n");
  EXPECT_EQ(run.exit_status, 1);
}

// A system call that a run never makes ends the confined program through the same report,
// which names the call, and its architecture where it is another's.
TEST(faults, ForbiddenCallReported) {
  if (emulated()) GTEST_SKIP() << "qemu-user refuses the filter";
  if (!SALADORIUM_CONFINED) GTEST_SKIP() << "this build is configured without confinement";
  std::vector<fault_case> cases;
  const std::string open_file =
      "raised PROGRAM_ERROR : forbidden system call " + std::to_string(SYS_openat);
  cases.push_back({"f", open_file.c_str()});
#if defined(__x86_64__)
  cases.push_back({"x",
                   "raised PROGRAM_ERROR : forbidden system call 20 of architecture "
                   "0x40000003"});
#endif
  for (const fault_case& fault : cases) {
    SCOPED_TRACE(fault.input);
    const run_result run = run_program(fault.input, {.program = SALADORIUM_FAULTY_PROGRAM});
    // A kernel without i386's emulation faults at the instruction instead of calling.
    if (run.err.find("invalid memory access") != std::string::npos) continue;
    expect_fault_reported(run, fault, "\n");
  }
}

// The C library's own fatal errors keep their line on standard error and their ending, by
// SIGABRT, as they have without the confinement.
TEST(faults, LibraryFatalErrorsTold) {
  const fault_case cases[] = {
      {"2", "free(): double free detected in tcache 2\n"},
      {"m", "*** stack smashing detected ***: terminated\n"},
  };
  for (const fault_case& fault : cases) {
    SCOPED_TRACE(fault.input);
    const run_result run = run_program(fault.input, {.program = SALADORIUM_FAULTY_PROGRAM});
    if (run.exit_status == no_fault_status) continue;  // AddressSanitizer's build
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(fault.report), std::string::npos) << run.err;
    EXPECT_EQ(run.exit_status, 128 + SIGABRT);
  }
}

TEST(faults, NoMemoryForTheRing) {
  const run_result run = run_program("apple\n3\n", {.program = SALADORIUM_NO_HEAP_PROGRAM});
  EXPECT_EQ(run.out, std::string(opening.substr(0, opening.find(" A circular"))));
  EXPECT_EQ(run.err, "\nraised STORAGE_ERROR : heap exhausted\n");
  EXPECT_EQ(run.exit_status, 1);
}

struct signal_case {
  int signal_number;
  const char* report;
};

TEST(faults, FaultWhileWaitingReported) {
  const signal_case cases[] = {
      {SIGSEGV, "raised STORAGE_ERROR : stack overflow or invalid memory access"},
      {SIGBUS, "raised STORAGE_ERROR : bus error"},
      {SIGFPE, "raised CONSTRAINT_ERROR : arithmetic fault"},
      {SIGILL, "raised PROGRAM_ERROR : illegal instruction"},
      // Sent by another process, not by the filter: no call to name.
      {SIGSYS, "raised PROGRAM_ERROR : forbidden system call -1"},
  };
  for (const signal_case& c : cases) {
    SCOPED_TRACE(c.report);
    terminal_session session;
    ASSERT_TRUE(start_on_terminal(SALADORIUM_PROGRAM, session));
    ASSERT_TRUE(read_until(session, " (i.e. remove from the CLIST?): "));
    ASSERT_TRUE(wait_until_sleeping(session.child));
    ASSERT_EQ(kill(session.child, c.signal_number), 0);
    // The prompt's line is ended, then the report follows an empty line.
    const std::string tail = std::string(" (i.e. remove from the CLIST?): \r\n\r\n") + c.report;
    EXPECT_TRUE(read_until(session, tail + "\r\n")) << session.seen;
    EXPECT_EQ(end_of(session), 1);
  }
}

}  // namespace
}  // namespace saladorium::testing
