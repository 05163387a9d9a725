// Whole runs of the conversation in the frame, on the memory platform: each write of a run
// refused in turn, the closing of the platform's outputs at the end, refused or not, and what
// escapes the conversation.
#include <gtest/gtest.h>

#include <new>
#include <regex>
#include <string>

#include "dialogue/saladorium.h"
#include "frame/frame.h"
#include "platform/memory.h"
#include "support/transcript.h"

namespace saladorium {
namespace {

using platform::standard_stream;
using testing::memory;
using testing::written_on;

const std::regex device_report(
    R"(\nraised SALADORIUM\.CONSOLE\.DEVICE_ERROR : [a-z_]+\.cpp:[0-9]+\n)");

// Runs the conversation in the frame on "apple 3", with whatever the test planted first.
int run_apple_3() {
  testing::script_input({"apple 3\n"});
  return run_program(saladorium);
}

TEST(run, NormalRunClosesOutputThenError) {
  testing::reset_memory_platform();
  EXPECT_EQ(run_apple_3(), 0);
  EXPECT_EQ(written_on(standard_stream::output), testing::apple_3_run());
  EXPECT_EQ(written_on(standard_stream::error), "");
  EXPECT_EQ(memory.closed,
            (std::vector<standard_stream>{standard_stream::output, standard_stream::error}));
}

// The run is confined once faults are caught and before anything is read; where confinement
// is refused, the run is the same.
TEST(run, ConfinedBeforeReadingOrRunsOnWithout) {
  for (const bool refused : {false, true}) {
    testing::reset_memory_platform();
    memory.refuses_confinement = refused;
    EXPECT_EQ(run_apple_3(), 0);
    EXPECT_EQ(written_on(standard_stream::output), testing::apple_3_run());
    EXPECT_EQ(written_on(standard_stream::error), "");
    EXPECT_EQ(memory.confined.has_value(), !refused);
    if (memory.confined) {
      EXPECT_EQ(memory.confined->reads, 0U);
      EXPECT_TRUE(memory.confined->faults_caught);
    }
  }
}

// A forbidden call's report names the call, and in hexadecimal the architecture whose numbers
// it used where that is another's: a 64-bit one too, whose number does not fit a 32-bit long.
TEST(run, ForbiddenCallNamedInReport) {
  struct call_case {
    long call;
    std::uint32_t architecture;
    const char* named;
  };
  for (const call_case c :
       {call_case{0, 0, "forbidden system call 0"}, call_case{257, 0, "forbidden system call 257"},
        call_case{20, 0x40000003, "forbidden system call 20 of architecture 0x40000003"},
        call_case{59, 0xc000003e, "forbidden system call 59 of architecture 0xc000003e"}}) {
    testing::reset_memory_platform();
    ASSERT_EQ(run_apple_3(), 0);  // leaves the run's fault handler with the platform
    const platform::fault what{platform::fault_kind::forbidden_call, c.call, c.architecture};
    EXPECT_EXIT(memory.fault_handler(what), ::testing::ExitedWithCode(1),
                std::string("raised PROGRAM_ERROR : ") + c.named + "\n");
  }
}

// Where the fault handlers get no stack of their own, the run goes on.
TEST(run, RefusedFaultStackRunsOn) {
  testing::reset_memory_platform();
  memory.refuses_fault_stack = true;
  EXPECT_EQ(run_apple_3(), 0);
  EXPECT_EQ(written_on(standard_stream::output), testing::apple_3_run());
}

// A close that fails is no success: a refused close of standard output ends in the report and
// status 1; standard error, closed last, has no place left to report on and changes nothing.
TEST(run, RefusedCloseOfOutputReported) {
  struct close_case {
    standard_stream refusing;
    int status;
    bool reported;
  };
  for (const close_case c : {close_case{standard_stream::output, 1, true},
                             close_case{standard_stream::error, 0, false}}) {
    testing::reset_memory_platform();
    memory.refuses_close[static_cast<std::size_t>(c.refusing)] = true;
    EXPECT_EQ(run_apple_3(), c.status);
    EXPECT_EQ(written_on(standard_stream::output), testing::apple_3_run());
    const std::string& report = written_on(standard_stream::error);
    EXPECT_EQ(std::regex_match(report, device_report), c.reported) << report;
    EXPECT_EQ(memory.closed.back(), standard_stream::error);
  }
}

// Each write of a normal run in turn is refused, whole or after its first byte: the run ends
// there with the report and status 1. What went out is the normal run's start, and after it
// only the line end that the closing gives a prompt left open; both outputs are still closed.
TEST(run, EachWriteRefusedInTurn) {
  testing::reset_memory_platform();
  ASSERT_EQ(run_apple_3(), 0);
  const std::vector<std::size_t> sizes = memory.write_sizes;
  const std::string whole = written_on(standard_stream::output);
  for (const std::size_t taken : {0, 1}) {
    std::size_t offset = 0;
    for (std::size_t refused = 0; refused < sizes.size(); ++refused) {
      testing::reset_memory_platform();
      memory.failing_write = {.at = refused, .taken = taken};
      EXPECT_EQ(run_apple_3(), 1) << "write " << refused;
      const std::string before = whole.substr(0, offset);
      const bool line_open = !before.empty() && before.back() != '\n';
      EXPECT_EQ(written_on(standard_stream::output),
                before + whole.substr(offset, taken) + (line_open ? "\n" : ""))
          << "write " << refused;
      // The refused write, then the closing's line end if any, then the report.
      EXPECT_EQ(memory.write_sizes.size(), refused + (line_open ? 3 : 2)) << "write " << refused;
      EXPECT_TRUE(std::regex_match(written_on(standard_stream::error), device_report))
          << "write " << refused;
      EXPECT_EQ(memory.closed.size(), 2U) << "write " << refused;
      offset += sizes[refused];
    }
  }
}

// The end of input at the first question: the prompt's line ended, the report, status 1.
TEST(run, EndOfInputEndsPromptLine) {
  testing::reset_memory_platform();
  EXPECT_EQ(run_program(saladorium), 1);
  EXPECT_EQ(written_on(standard_stream::output),
            std::string(testing::opening) + std::string(testing::first_question) + "\n");
  EXPECT_TRUE(std::regex_match(
      written_on(standard_stream::error),
      std::regex(R"(\nraised SALADORIUM\.CONSOLE\.END_ERROR : input\.cpp:[0-9]+\n)")))
      << written_on(standard_stream::error);
}

// What escapes the conversation that is no error of the program's own is still reported, with
// status 1: running out of memory as the storage error, anything else as a program error.
TEST(run, ForeignExceptionsReported) {
  struct escape_case {
    conversation converse;
    const char* report;
  };
  const escape_case cases[] = {
      {[] { throw std::bad_alloc(); }, "\nraised STORAGE_ERROR : heap exhausted\n"},
      {[] { throw 7; }, "\nraised PROGRAM_ERROR\n"},
  };
  for (const escape_case& c : cases) {
    testing::reset_memory_platform();
    EXPECT_EQ(run_program(c.converse), 1) << c.report;
    EXPECT_EQ(written_on(standard_stream::error), c.report);
    EXPECT_EQ(memory.closed.size(), 2U) << c.report;
  }
}

TEST(run, RefusedSetUpReported) {
  testing::reset_memory_platform();
  memory.refuses_set_up = true;
  EXPECT_EQ(run_apple_3(), 1);
  EXPECT_EQ(written_on(standard_stream::output), "");
  EXPECT_TRUE(std::regex_match(written_on(standard_stream::error), device_report));
}

}  // namespace
}  // namespace saladorium
