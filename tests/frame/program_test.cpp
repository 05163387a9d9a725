// The built program run as a process: what it writes on each standard file, and how it ends,
// for valid and invalid answers, the end of input, failing streams and a real terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "support/launcher.h"
#include "support/process.h"
#include "support/terminal.h"
#include "support/transcript.h"

namespace saladorium::testing {
namespace {

struct normal_case {
  const char* input;
  stdin_kind input_kind;
  stdout_kind output_kind;
  std::vector<std::string> arguments;
};

TEST(program, AppleThreeGive70Lines) {
  const normal_case cases[] = {
      {"apple\n3\n", stdin_kind::regular_file, stdout_kind::regular_file, {}},
      {"apple\n3\n", stdin_kind::pipe, stdout_kind::pipe, {}},
      {"apple 3\n", stdin_kind::pipe, stdout_kind::regular_file, {}},
      {"\n\n   \n\tapple\n\n\n3\n", stdin_kind::regular_file, stdout_kind::regular_file, {}},
      {"ApPlE\n3\n", stdin_kind::regular_file, stdout_kind::pipe, {}},
      {"apple\n3", stdin_kind::pipe, stdout_kind::regular_file, {"--help", "-x", "file"}},
      {"\fapple\n3\n", stdin_kind::regular_file, stdout_kind::regular_file, {}},
  };
  for (const normal_case& c : cases) {
    const run_result run = run_program(
        c.input, {.input = c.input_kind, .output = c.output_kind, .arguments = c.arguments});
    SCOPED_TRACE(::testing::PrintToString(std::string(c.input)));
    EXPECT_EQ(run.out, apple_3_run());
    EXPECT_EQ(lines_of(run.out).size(), 70U);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
  }
}

TEST(program, InvalidFruitGives38Lines) {
  // A NUL byte is an ordinary character, not the end of the input.
  for (const std::string& input : {std::string("grape\n3\n"), std::string("3\napple\n"),
                                   std::string("\fapple\n3\n"), std::string("\0apple\n3\n", 9)}) {
    const run_result run = run_program(input, {.input = stdin_kind::pipe});
    const std::vector<std::string> lines = lines_of(run.out);
    EXPECT_EQ(run.out, invalid_fruit_run()) << ::testing::PrintToString(input);
    ASSERT_EQ(lines.size(), 38U);
    EXPECT_EQ(lines.back(), " (i.e. remove from the CLIST?):  Invalid Input - program terminated.");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
  }
}

TEST(program, BadIntervalGives41Lines) {
  for (const char* number : {"0", "-7", "1000", "2147483648", "seven", "3E"}) {
    const run_result run = run_program(std::string("apple\n") + number + "\n");
    const std::vector<std::string> lines = lines_of(run.out);
    EXPECT_EQ(run.out, invalid_number_run()) << number;
    ASSERT_EQ(lines.size(), 41U);
    EXPECT_EQ(lines.back(), " fruit to add to the salad:  Invalid Input - program terminated.");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit_status, 0);
  }
}

const std::regex end_report(R"(\nraised SALADORIUM\.CONSOLE\.END_ERROR : input\.cpp:[0-9]+\n)");

TEST(program, EndBeforeFruitIsStatus1) {
  for (const char* input : {"", "\n \t\n"}) {
    const run_result run = run_program(input, {.input = stdin_kind::pipe});
    EXPECT_EQ(run.out, std::string(opening) + std::string(first_question) + "\n");
    EXPECT_TRUE(std::regex_match(run.err, end_report)) << run.err;
    EXPECT_EQ(run.exit_status, 1);
  }
}

TEST(program, EndBeforeNumberIsStatus1) {
  const run_result run = run_program("lemon\n");
  EXPECT_EQ(run.out, std::string(opening) + std::string(first_question) + "\n" +
                         std::string(second_question) + "\n");
  EXPECT_TRUE(std::regex_match(run.err, end_report)) << run.err;
  EXPECT_EQ(run.exit_status, 1);
}

// A reader of standard output that has gone ends the program by SIGPIPE, as it ends any
// program; where SIGPIPE is ignored, the refused write is reported instead.
TEST(program, ClosedOutputPipe) {
  const run_result ended = run_program("apple\n3\n", {.output = stdout_kind::closed_pipe});
  EXPECT_EQ(ended.err, "");
  EXPECT_EQ(ended.exit_status, 128 + SIGPIPE);
  const run_result reported =
      run_program("apple\n3\n", {.output = stdout_kind::closed_pipe, .ignore_sigpipe = true});
  EXPECT_TRUE(std::regex_match(
      reported.err,
      std::regex(R"(\nraised SALADORIUM\.CONSOLE\.DEVICE_ERROR : output\.cpp:[0-9]+\n)")))
      << reported.err;
  EXPECT_EQ(reported.exit_status, 1);
}

// At a terminal the end of input is not remembered: after an answer ended by Ctrl-D and a
// second Ctrl-D that ends the word, the next answer is read as usual.
TEST(program, TerminalEndNotRemembered) {
  terminal_session session;
  ASSERT_TRUE(start_on_terminal(SALADORIUM_PROGRAM, session));
  ASSERT_TRUE(read_until(session, " (i.e. remove from the CLIST?): ")) << session.seen;
  ASSERT_TRUE(type(session, "apple\x04"));
  ASSERT_TRUE(type(session, "\x04"));
  ASSERT_TRUE(read_until(session, " fruit to add to the salad: ")) << session.seen;
  ASSERT_TRUE(type(session, "3\n"));
  ASSERT_TRUE(read_until(session, "This program terminated normally.\r\n")) << session.seen;
  EXPECT_NE(session.seen.find("APPLE was added to the fruit salad."), std::string::npos);
  EXPECT_EQ(end_of(session), 0);
}

TEST(program, TerminalPromptsShown) {
  terminal_session session;
  ASSERT_TRUE(start_on_terminal(SALADORIUM_PROGRAM, session));
  ASSERT_TRUE(read_until(session, " (i.e. remove from the CLIST?): ")) << session.seen;
  EXPECT_EQ(session.seen.find("Give me a number"), std::string::npos);
  ASSERT_TRUE(type(session, "apple\n"));
  ASSERT_TRUE(read_until(session, " fruit to add to the salad: ")) << session.seen;
  EXPECT_EQ(session.seen.find("was added"), std::string::npos);
  ASSERT_TRUE(type(session, "3\n"));
  ASSERT_TRUE(read_until(session, "This program terminated normally.\r\n")) << session.seen;
  EXPECT_NE(
      session.seen.find("WATERMELON was the last fruit, and it was added to the fruit salad."),
      std::string::npos);
  EXPECT_EQ(end_of(session), 0);
}

// Where no pseudo-terminal can be opened, the terminal tests end at once and say why. The
// process here may open no more descriptors, so forkpty fails as it does without /dev/pts.
TEST(terminal, NoPseudoTerminalToldAtOnce) {
  rlimit limits{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limits), 0);
  const int lowest_free = open("/dev/null", O_RDONLY);
  ASSERT_GE(lowest_free, 0);
  close(lowest_free);
  rlimit none_left = limits;
  none_left.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none_left), 0);
  const auto asked = std::chrono::steady_clock::now();
  terminal_session session;
  const ::testing::AssertionResult started = start_on_terminal(SALADORIUM_PROGRAM, session);
  const bool shown = read_until(session, " (i.e. remove from the CLIST?): ");
  const auto waited = std::chrono::steady_clock::now() - asked;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limits), 0);
  EXPECT_FALSE(started);
  EXPECT_NE(std::string(started.message()).find(std::strerror(EMFILE)), std::string::npos)
      << started.message();
  EXPECT_FALSE(shown);
  EXPECT_LT(waited, std::chrono::seconds(1));
  EXPECT_EQ(end_of(session), -1);
}

// The fields of /proc/PID/status of process `pid`, by name.
std::map<std::string, std::string> status_of(pid_t pid) {
  std::map<std::string, std::string> fields;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string name;
  std::string value;
  while (std::getline(status, name, ':') && std::getline(status >> std::ws, value)) {
    fields[name] = value;
  }
  return fields;
}

// Waiting for its first answer, the program is already confined: a filter of its own (one more
// than the test's process, whose filters it inherits, has), no new privileges for anything it
// could start, and no descriptor but the standard three, though it was started with another.
TEST(program, ConfinedBeforeItReads) {
  if (program_launcher[0] != nullptr) GTEST_SKIP() << "qemu-user refuses the filter";
  if (!SALADORIUM_CONFINED) GTEST_SKIP() << "this build is configured without confinement";
  const int stray = open("/dev/null", O_RDONLY);  // inherited: no close-on-exec
  ASSERT_GE(stray, 3);
  terminal_session session;
  const ::testing::AssertionResult started = start_on_terminal(SALADORIUM_PROGRAM, session);
  close(stray);
  ASSERT_TRUE(started);
  ASSERT_TRUE(read_until(session, " (i.e. remove from the CLIST?): ")) << session.seen;
  ASSERT_TRUE(wait_until_sleeping(session.child));
  std::set<std::string> descriptors;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(session.child) + "/fd")) {
    descriptors.insert(entry.path().filename().string());
  }
  EXPECT_EQ(descriptors, (std::set<std::string>{"0", "1", "2"}));
  const std::map<std::string, std::string> status = status_of(session.child);
  const std::map<std::string, std::string> own = status_of(getpid());
  EXPECT_EQ(status.at("Seccomp"), "2");
  EXPECT_EQ(std::stoi(status.at("Seccomp_filters")), std::stoi(own.at("Seccomp_filters")) + 1);
  EXPECT_EQ(status.at("NoNewPrivs"), "1");
  ASSERT_TRUE(type(session, "apple\n3\n"));
  ASSERT_TRUE(read_until(session, "This program terminated normally.\r\n")) << session.seen;
  EXPECT_EQ(end_of(session), 0);
}

}  // namespace
}  // namespace saladorium::testing
