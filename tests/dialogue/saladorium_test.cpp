// The conversation, run in-process on the memory platform: the whole output for valid
// answers, the invalid-input message for refused ones, and which errors it lets through.
#include "dialogue/saladorium.h"

#include <gtest/gtest.h>

#include <string>

#include "console/errors.h"
#include "support/console_test.h"
#include "support/transcript.h"

namespace saladorium {
namespace {

using namespace testing;  // the transcript texts
using dialogue = console_test;

// Six spellings of the same two answers must give the same output: letter case, blank lines and a
// missing last line end do not matter, and 3 may be written +3, 16#3# or 0_3E0. Each round calls
// start_over, since output() is compared whole.
TEST_F(dialogue, AppleThreeWholeSalad) {
  for (const char* input : {"apple\n3\n", "apple 3\n", "\n\n  APPLE\n\n\t+3 and more\n", "aPpLe\n3",
                            "apple\n16#3#\n", "apple\n0_3E0\n"}) {
    use_input(input);
    saladorium();
    EXPECT_EQ(output(), apple_3_run()) << ::testing::PrintToString(input);
    start_over();
  }
}

// With no input, the run stops at the first question by letting end_error out to its caller.
TEST_F(dialogue, OpeningIs35Lines) {
  use_input("");
  EXPECT_THROW(saladorium(), end_error);
  const std::string written = output();
  ASSERT_TRUE(written.starts_with(opening));
  EXPECT_EQ(std::count(opening.begin(), opening.end(), '\n'), 35);
  EXPECT_EQ(written.substr(opening.size()), first_question);  // the frame ends the line
}

// The blank line after the fruit is skipped in the search for a number, so the end is met only
// after the second question is out.
TEST_F(dialogue, EndBeforeNumberLeaves) {
  use_input("plum\n  \n");
  EXPECT_THROW(saladorium(), end_error);
  EXPECT_EQ(output(), std::string(opening) + std::string(first_question) + "\n" +
                          std::string(second_question));
}

TEST_F(dialogue, NoFruitEndsAtFirstPrompt) {
  // The form feed's literal is split because \x would take the a of apple as another hex digit.
  for (const char* input : {"apples\n3\n", "3\n", "watermelonn\n3\n",
                            "\x0c"
                            "apple\n"}) {
    // In a pipe a form feed is an ordinary character and spoils the name; in a regular file it
    // would be skipped as a page end.
    use_input(input, input_kind::pipe);
    saladorium();
    EXPECT_EQ(output(), invalid_fruit_run()) << ::testing::PrintToString(input);
    const std::string written = output();
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 38);
    start_over();
  }
}

// Numbers outside 1 to 999, numbers too large for 32 bits and malformed ones all end alike: with
// the message and a normal return, not an exception.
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

// Reading stops right behind the 5, so even the space after it stays unread.
TEST_F(dialogue, NothingAfterNumberRead) {
  use_input("kiwi 5 tail\nmore\n");
  saladorium();
  EXPECT_EQ(unread(), " tail\nmore\n");
}

}  // namespace
}  // namespace saladorium
