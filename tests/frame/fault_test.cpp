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

#if defined(__x86_64__) || defined(__i386__)
constexpr bool x86 = true;
#else
constexpr bool x86 = false;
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

// How the launcher left the program: as usual, with SIGABRT ignored (an ignored signal stays
// ignored across exec), or as PID 1 of a PID namespace, whose own SIGABRT at its default the
// kernel drops.
enum class launch { usual, sigabrt_ignored, as_init };

struct library_fault {
  const char* name;
  const char* input;
  const char* message;  // the C library's line
  launch how;
  const char* report;  // what follows, where the run does not end by SIGABRT
};

// As PID 1, abort's signals are dropped, and it ends with its abort instruction: x86's hlt,
// a privileged instruction, whose fault the program reports.
const char* const abort_instruction_fault =
    "\nraised STORAGE_ERROR : stack overflow or invalid memory access\n";

const library_fault library_faults[] = {
    {"DoubleFree", "2", "free(): double free detected in tcache 2\n", launch::usual, nullptr},
    {"DoubleFreeSigabrtIgnored", "2", "free(): double free detected in tcache 2\n",
     launch::sigabrt_ignored, nullptr},
    {"DoubleFreeAsInit", "2", "free(): double free detected in tcache 2\n", launch::as_init,
     abort_instruction_fault},
    {"SmashedStack", "m", "*** stack smashing detected ***: terminated\n", launch::usual, nullptr},
    {"SmashedStackSigabrtIgnored", "m", "*** stack smashing detected ***: terminated\n",
     launch::sigabrt_ignored, nullptr},
    {"SmashedStackAsInit", "m", "*** stack smashing detected ***: terminated\n", launch::as_init,
     abort_instruction_fault},
};

class library_fatal_error : public ::testing::TestWithParam<library_fault> {};

// The C library's own fatal errors keep their line on standard error and their ending, by
// SIGABRT, as they have without the confinement, whatever the launcher did with SIGABRT.
TEST_P(library_fatal_error, Told) {
  const library_fault& fault = GetParam();
  if (sanitized) GTEST_SKIP() << "AddressSanitizer reports these itself";
  if (fault.input == std::string_view("m") && !stack_protected) {
    GTEST_SKIP() << "this build has no stack protector, so a smashed stack goes unnoticed";
  }
  if (fault.how == launch::as_init && (emulated() || !x86)) {
    GTEST_SKIP() << "the abort instruction's fault as PID 1 is checked on x86 natively";
  }
  const run_result run =
      run_program(fault.input, {.program = SALADORIUM_FAULTY_PROGRAM,
                                .ignore_sigabrt = fault.how == launch::sigabrt_ignored,
                                .as_init = fault.how == launch::as_init});
  if (run.exit_status == no_pid_namespace) GTEST_SKIP() << "no PID namespace can be made here";
  EXPECT_EQ(run.out, "");
  const std::string told = std::string(fault.message) + (fault.report ? fault.report : "");
  // qemu-user adds a line of its own about the signal that ended the program.
  EXPECT_EQ(emulated() ? run.err.substr(0, told.size()) : run.err, told);
  EXPECT_EQ(run.exit_status, fault.report == nullptr ? 128 + SIGABRT : 1);
}

INSTANTIATE_TEST_SUITE_P(faults, library_fatal_error, ::testing::ValuesIn(library_faults),
                         [](const auto& row) { return std::string(row.param.name); });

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
