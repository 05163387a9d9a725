// The conversation, run in-process on real streams: the whole output for valid answers, the
// invalid-input message for refused ones, and which errors it lets through.
#include "dialogue/saladorium.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/output.h"
#include "support/streams.h"
#include "support/transcript.h"

namespace saladorium {
namespace {

using namespace testing;  // the transcript texts
using dialogue = console_test;

TEST_F(dialogue, AppleThreeWholeSalad) {
  for (const char* input : {"apple\n3\n", "apple 3\n", "\n\n  APPLE\n\n\t+3 and more\n", "aPpLe\n3",
                            "apple\n16#3#\n", "apple\n0_3E0\n"}) {
    use_input(input);
    saladorium();
    EXPECT_EQ(output(), apple_3_run()) << ::testing::PrintToString(input);
    start_over();
  }
}

// An output stream whose first `accepted` writes go through and whose later ones are refused;
// it keeps what went through and the size of every write it was asked for.
struct refusing_output {
  std::size_t accepted;
  std::string written = {};
  std::vector<std::size_t> asked = {};
};

ssize_t write_or_refuse(void* cookie, const char* data, std::size_t size) {
  refusing_output& output = *static_cast<refusing_output*>(cookie);
  output.asked.push_back(size);
  if (output.asked.size() > output.accepted) {
    errno = ENOSPC;
    return 0;  // how a stream of this kind refuses a write
  }
  output.written.append(data, size);
  return static_cast<ssize_t>(size);
}

// Runs the conversation on "apple 3" with standard_output bound to `output`, unbuffered as the
// frame makes it. Returns whether it raised device_error.
bool converse_into(refusing_output& output) {
  const output_file memory = standard_output;
  standard_output = output_file{
      fopencookie(&output, "w",
                  {.read = nullptr, .write = write_or_refuse, .seek = nullptr, .close = nullptr}),
      1};
  std::setvbuf(standard_output.stream, nullptr, _IONBF, 0);
  bool refused = false;
  try {
    saladorium();
  } catch (const device_error&) {
    refused = true;
  }
  std::fclose(standard_output.stream);
  standard_output = memory;
  return refused;
}

// Each write of a normal run in turn is refused: the conversation ends there with
// device_error, asks for no write after it, and what went out before is the normal run's start.
TEST_F(dialogue, EachWriteRefusedInTurn) {
  refusing_output whole{.accepted = SIZE_MAX};
  use_input("apple 3\n");
  ASSERT_FALSE(converse_into(whole));
  ASSERT_EQ(whole.written, apple_3_run());
  std::size_t offset = 0;
  for (std::size_t refused = 0; refused < whole.asked.size(); ++refused) {
    refusing_output failing{.accepted = refused};
    use_input("apple 3\n");
    EXPECT_TRUE(converse_into(failing)) << "write " << refused;
    EXPECT_EQ(failing.asked.size(), refused + 1) << "write " << refused;
    EXPECT_EQ(failing.written, whole.written.substr(0, offset)) << "write " << refused;
    offset += whole.asked[refused];
  }
}

TEST_F(dialogue, OpeningIs35Lines) {
  use_input("");
  EXPECT_THROW(saladorium(), end_error);
  const std::string written = output();
  ASSERT_TRUE(written.starts_with(opening));
  EXPECT_EQ(std::count(opening.begin(), opening.end(), '\n'), 35);
  EXPECT_EQ(written.substr(opening.size()), first_question);  // the frame ends the line
}

TEST_F(dialogue, EndBeforeNumberLeaves) {
  use_input("plum\n  \n");
  EXPECT_THROW(saladorium(), end_error);
  EXPECT_EQ(output(), std::string(opening) + std::string(first_question) + "\n" +
                          std::string(second_question));
}

TEST_F(dialogue, NoFruitEndsAtFirstPrompt) {
  for (const char* input : {"apples\n3\n", "3\n", "watermelonn\n3\n",
                            "\x0c"
                            "apple\n"}) {
    use_input(input, input_kind::pipe);
    saladorium();
    EXPECT_EQ(output(), invalid_fruit_run()) << ::testing::PrintToString(input);
    const std::string written = output();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 38);
    start_over();
  }
}

TEST_F(dialogue, BadIntervalEndsAtSecond) {
  for (const char* number : {"0", "-7", "1000", "2147483648", "x", "1E", "99999999999"}) {
    use_input(std::string("apple\n") + number + "\n");
    saladorium();
    EXPECT_EQ(output(), invalid_number_run()) << number;
    start_over();
  }
}

TEST_F(dialogue, IntervalLimitsAccepted) {
  for (const char* input : {"banana 1\n", "date 999\n"}) {
    use_input(input);
    saladorium();
    const std::string written = output();
    EXPECT_TRUE(written.ends_with(closing)) << input;
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 70) << input;
    start_over();
  }
}

TEST_F(dialogue, NothingAfterNumberRead) {
  use_input("kiwi 5 tail\nmore\n");
  saladorium();
  EXPECT_EQ(unread(), " tail\nmore\n");
}

}  // namespace
}  // namespace saladorium
