// Console output: texts go out unchanged, the column count follows them, and a refused write
// is an error rather than lost output.
#include "console/output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/errors.h"
#include "platform/memory.h"
#include "support/console_test.h"

namespace saladorium {
namespace {

using writing = testing::console_test;

// The column, and the open-line flag that a fault handler reads instead, follow every write.
TEST_F(writing, WritesUnchangedCountsColumns) {
  put(" leading and trailing ");
  EXPECT_EQ(standard_output.col, 23U);
  EXPECT_NE(standard_output.line_open, 0);
  put("x");
  EXPECT_EQ(standard_output.col, 24U);
  new_line();
  EXPECT_EQ(standard_output.col, 1U);
  EXPECT_EQ(standard_output.line_open, 0);
  put("y");
  put_line("line");
  EXPECT_EQ(standard_output.col, 1U);
  EXPECT_EQ(standard_output.line_open, 0);
  EXPECT_EQ(output(), " leading and trailing x\nyline\n");
}

// A line up to 127 characters goes out with its line end in one write through a buffer of
// 128; a longer one in two writes, the text and then the line end. Either way, the text once
// and whole, then one line end.
TEST_F(writing, PutLineAnyLengthWhole) {
  struct line_case {
    std::size_t length;
    std::vector<std::size_t> writes;
  };
  const line_case cases[] = {{0, {1}},        {1, {2}},        {127, {128}},
                             {128, {128, 1}}, {129, {129, 1}}, {5000, {5000, 1}}};
  for (const line_case& c : cases) {
    start_over();
    std::string text;
    for (std::size_t i = 0; i < c.length; ++i)
      text.push_back(static_cast<char>('a' + i % 26));
    put_line(text);
    EXPECT_EQ(output(), text + "\n") << c.length;
    EXPECT_EQ(testing::memory.write_sizes, c.writes) << c.length;
    EXPECT_EQ(standard_output.col, 1U) << c.length;
  }
}

TEST_F(writing, TerminateEndsOnlyOpenLine) {
  terminate_line(standard_output);
  EXPECT_EQ(output(), "");
  put("prompt: ");
  terminate_line(standard_output);
  terminate_line(standard_output);
  EXPECT_EQ(output(), "prompt: \n");
}

// Each operation meets a device that refuses its write, whole or after part of it: the error
// names the check, and the column stays where it was.
TEST_F(writing, RefusedWriteIsDeviceErrorColumnUnchanged) {
  const std::function<void()> operations[] = {
      [] { put("text"); },
      [] { put_line("text"); },
      [] { put_line(std::string(200, 'x')); },
      [] { new_line(); },
      [] { terminate_line(standard_output); },
  };
  for (const std::size_t taken : {0, 1}) {
    for (const auto& operation : operations) {
      start_over();
      standard_output.col = 5;
      testing::memory.failing_write = {.at = 0, .taken = taken};
      try {
        operation();
        ADD_FAILURE() << "a refused write went unnoticed";
      } catch (const device_error& failure) {
        EXPECT_TRUE(std::string(failure.message).starts_with("output.cpp:")) << failure.message;
        EXPECT_EQ(failure.system_error, testing::memory.refusal_reason);
      }
      EXPECT_EQ(standard_output.col, 5U);
    }
  }
}

}  // namespace
}  // namespace saladorium
