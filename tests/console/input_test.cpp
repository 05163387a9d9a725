// The console input layer: bytes one at a time with one character put back, which codes
// are skipped before a value, and the fixed-size value buffer.
#include "console/input.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "console/errors.h"
#include "platform/memory.h"
#include "support/console_test.h"

namespace saladorium {
namespace {

using testing::input_kind;
using input = testing::console_test;

// The string is built with its length because its first byte is zero, which would otherwise end
// it. Bytes must come back as 0 to 255: a signed char passed on unconverted would turn 255 into
// -1.
TEST_F(input, GetcEveryByteThenEnd) {
  use_input(std::string("\x00\xff", 2));
  EXPECT_EQ(getc(), 0);
  EXPECT_EQ(getc(), 255);
  EXPECT_EQ(getc(), end_of_input);
  EXPECT_EQ(getc(), end_of_input);  // the end is asked again, not remembered as a byte
}

// At a terminal the input ends each time the end-of-input key is pressed, and goes on after.
TEST_F(input, EndForgottenReadOnAfterIt) {
  // Each string is one stretch of input followed by an end, and once the last is used up the end
  // repeats.
  testing::script_input({"a", "b"});
  EXPECT_EQ(getc(), 'a');
  EXPECT_EQ(getc(), end_of_input);
  EXPECT_EQ(getc(), 'b');
  EXPECT_EQ(getc(), end_of_input);
  EXPECT_EQ(getc(), end_of_input);
}

TEST_F(input, UngetcOneCharNotTheEnd) {
  use_input("ab");
  const int first = getc();
  ungetc(first);
  EXPECT_EQ(getc(), 'a');
  EXPECT_EQ(getc(), 'b');
  const int end = getc();
  // Putting back the end must store nothing that a later read could return as a byte.
  ungetc(end);
  EXPECT_EQ(getc(), end_of_input);
}

TEST_F(input, PutBackAfterEndReadAgain) {
  use_input("");
  EXPECT_EQ(getc(), end_of_input);
  // The input is empty, so this character can come only from the place for the put-back one.
  ungetc('z');
  EXPECT_EQ(getc(), 'z');
}

TEST_F(input, GetSkipsLineEnds) {
  use_input("\n\nx\n");
  EXPECT_EQ(get(), 'x');
  try {
    get();
    FAIL() << "no end_error";
  } catch (const end_error& failure) {
    // The message is the source file and a line in it. The digits are left open, so edits that
    // move the check do not break the test.
    EXPECT_TRUE(std::regex_match(failure.message, std::regex(R"(input\.cpp:[0-9]+)")))
        << failure.message;
  }
}

struct skip_case {
  const char* name;
  std::string input;
  input_kind kind;
  int first_of_value;
};

class skipping : public testing::console_test, public ::testing::WithParamInterface<skip_case> {};

TEST_P(skipping, Stops) {
  use_input(GetParam().input, GetParam().kind);
  load_skip();
  EXPECT_EQ(getc(), GetParam().first_of_value);
}

// A form feed is skipped in a regular file but starts the value in a pipe. Carriage return and
// vertical tab are not blanks, so the skip stops on them and leaves them for the reader to judge.
INSTANTIATE_TEST_SUITE_P(
    cases, skipping,
    ::testing::Values(skip_case{"Blanks", "\n\n  \tapple\n", input_kind::regular_file, 'a'},
                      skip_case{"FileFormFeed", "\f\n7", input_kind::regular_file, '7'},
                      skip_case{"PipeFormFeed", "\f\n7", input_kind::pipe, '\f'},
                      skip_case{"PipeLineEnd", " \n 7", input_kind::pipe, '7'},
                      skip_case{"CarriageReturn", " \r\n7", input_kind::regular_file, '\r'},
                      skip_case{"VerticalTab", "\v7", input_kind::regular_file, '\v'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(input, SkipBlanksOnlyIsEndError) {
  for (const char* input : {"", " \t\n\n \n", "\f\f"}) {
    use_input(input);
    EXPECT_THROW(load_skip(), end_error) << ::testing::PrintToString(input);
  }
}

// A refused read and a refused put-back are device errors at their check, not an end.
TEST_F(input, RefusedReadOrPutBackIsDeviceError) {
  // Points at the counter to set; zero makes the very next operation of that kind fail.
  struct refusal {
    std::size_t* planted;
    void (*step)();
  };
  const refusal refusals[] = {
      {&testing::memory.failing_read, [] { static_cast<void>(getc()); }},
      {&testing::memory.failing_put_back, [] { ungetc('a'); }},
  };
  for (const refusal& r : refusals) {
    use_input("abc");
    *r.planted = 0;
    try {
      r.step();
      ADD_FAILURE() << "no device_error";
    } catch (const device_error& failure) {
      EXPECT_TRUE(std::regex_match(failure.message, std::regex(R"(input\.cpp:[0-9]+)")))
          << failure.message;
      EXPECT_EQ(failure.system_error, testing::memory.refusal_reason);
    }
  }
}

// Ten places take a to j; then k replaces j and l replaces k, so the text ends in "il" while the
// fill stays at 10.
TEST(value_buffer, FullReplacesLast) {
  value_buffer<10> field;
  for (const char c : std::string("abcdefghijkl"))
    store_char(field, c);
  EXPECT_EQ(field.fill, 10U);
  EXPECT_EQ(std::string(field.buf.data(), field.fill), "abcdefghil");
  EXPECT_TRUE(field.overflowed);
}

// Filling the last place is no overflow; only a further character would be. The last byte must
// read back as 233, not as a negative char.
TEST(value_buffer, ExactFillNoOverflow) {
  value_buffer<3> field;
  EXPECT_EQ(last_stored(field), end_of_input);
  for (const char c : std::string("ab\xe9"))
    store_char(field, c);
  EXPECT_EQ(field.fill, 3U);
  EXPECT_EQ(last_stored(field), 0xe9);
  EXPECT_FALSE(field.overflowed);
}

}  // namespace
}  // namespace saladorium
