// The built program as a Windows process: the same conversation with the platform's line
// ends. Standard input comes from a disk file or a pipe in text mode, so a CR LF pair arrives
// as one LF while a lone CR stays a character; every line end written is CR LF.
#include <gtest/gtest.h>
#include <windows.h>

#include <regex>
#include <string>
#include <string_view>

#include "support/fault_cases.h"
#include "support/fault_report.h"
#include "support/process.h"
#include "support/transcript.h"

namespace saladorium::testing {
namespace {

// `text` as text mode writes it: each LF as CR LF.
std::string with_crlf(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

struct run_case {
  std::string input;
  std::string out;  // with LF line ends; the program must write them as CR LF
};

// Each case from a disk file and from a pipe: what the program writes, its empty standard
// error and status 0.
void expect_normal_end(const run_case& c) {
  for (const stdin_kind kind : {stdin_kind::regular_file, stdin_kind::pipe}) {
    SCOPED_TRACE(::testing::PrintToString(c.input) +
                 (kind == stdin_kind::pipe ? " from a pipe" : " from a file"));
    const run_result run = run_program(c.input, {.input = kind});
    EXPECT_EQ(run.out, with_crlf(c.out));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
  }
}

TEST(windows, AppleThreeGive70Lines) {
  for (const char* input : {"apple\r\n3\r\n", "apple\n3\n", "\r\n\r\n  Apple 3", "apple\r\n3"}) {
    expect_normal_end({input, apple_3_run()});
  }
  EXPECT_EQ(lines_of(apple_3_run()).size(), 70U);
}

// A lone CR is no line end: it ends the fruit name, and then stands where the number begins.
TEST(windows, InvalidAnswersEndNormally) {
  for (const char* input : {"grape\r\n3\r\n", "\rapple\r\n3\r\n", "3\r\napple\r\n"}) {
    expect_normal_end({input, invalid_fruit_run()});
  }
  for (const char* input : {"apple\r\n1000\r\n", "apple\r3\r\n", "apple\r\nseven\r\n"}) {
    expect_normal_end({input, invalid_number_run()});
  }
}

// A form feed is a page end in a disk file and an ordinary character in a pipe.
TEST(windows, FormFeedIsAPageEndOnlyInAFile) {
  const run_result file = run_program("\fapple\r\n3\r\n", {.input = stdin_kind::regular_file});
  EXPECT_EQ(file.out, with_crlf(apple_3_run()));
  const run_result pipe = run_program("\fapple\r\n3\r\n", {.input = stdin_kind::pipe});
  EXPECT_EQ(pipe.out, with_crlf(invalid_fruit_run()));
}

TEST(windows, EndOfInputIsReportedWithStatus1) {
  const std::regex end_report(
      "\r\nraised SALADORIUM\\.CONSOLE\\.END_ERROR : input\\.cpp:[0-9]+\r\n");
  const run_case cases[] = {
      {"", std::string(opening) + std::string(first_question) + "\n"},
      {"lemon\r\n", std::string(opening) + std::string(first_question) + "\n" +
                        std::string(second_question) + "\n"},
      // Ctrl-Z is the end of text-mode input, whatever follows it.
      {"apple\r\n\x1a"
       "3\r\n",
       std::string(opening) + std::string(first_question) + "\n" + std::string(second_question) +
           "\n"},
  };
  for (const run_case& c : cases) {
    for (const stdin_kind kind : {stdin_kind::regular_file, stdin_kind::pipe}) {
      const run_result run = run_program(c.input, {.input = kind});
      EXPECT_EQ(run.out, with_crlf(c.out));
      EXPECT_TRUE(std::regex_match(run.err, end_report)) << run.err;
      EXPECT_EQ(run.exit_status, 1);
    }
  }
}

// Standard output is a pipe that nobody reads any more: the first write is refused.
TEST(windows, RefusedWriteIsDeviceError) {
  const run_result run = run_program("apple\r\n3\r\n", {.output = stdout_kind::closed});
  EXPECT_TRUE(std::regex_match(
      run.err,
      std::regex("\r\nraised SALADORIUM\\.CONSOLE\\.DEVICE_ERROR : output\\.cpp:[0-9]+\r\n")))
      << run.err;
  EXPECT_EQ(run.exit_status, 1);
}

// Whether this runs under wine, which names itself in ntdll.
bool under_wine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// Each processor fault ends the run with its report on standard error and status 1. The stack
// that SetThreadStackGuarantee keeps is what a stack overflow's report is written on; wine 8
// records the guarantee but does not keep the stack, and ends the process itself.
class committed_fault : public ::testing::TestWithParam<fault_case> {};

TEST_P(committed_fault, Reported) {
  const run_result run = run_program(GetParam().input, {.program = SALADORIUM_FAULTY_PROGRAM});
  if (std::string_view(GetParam().input) == "s" && under_wine()) {
    GTEST_SKIP() << "wine ends a stack overflow itself (status " << run.exit_status
                 << ", standard error " << ::testing::PrintToString(run.err) << ")";
  }
  expect_fault_reported(run, GetParam(), "\r\n");
}

INSTANTIATE_TEST_SUITE_P(windows, committed_fault, ::testing::ValuesIn(committed_faults));

TEST(windows, NoMemoryForTheRing) {
  const run_result run = run_program("apple\r\n3\r\n", {.program = SALADORIUM_NO_HEAP_PROGRAM});
  EXPECT_EQ(run.out, with_crlf(opening.substr(0, opening.find(" A circular"))));
  EXPECT_EQ(run.err, "\r\nraised STORAGE_ERROR : heap exhausted\r\n");
  EXPECT_EQ(run.exit_status, 1);
}

}  // namespace
}  // namespace saladorium::testing
