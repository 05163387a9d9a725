// The conversation when standard output refuses one of its writes, each in turn. The refusing
// stream is a glibc cookie stream, so this runs where glibc does.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/output.h"
#include "dialogue/saladorium.h"
#include "support/console_test.h"
#include "support/transcript.h"

namespace saladorium {
namespace {

using namespace testing;  // the transcript texts
using refused_write = console_test;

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
TEST_F(refused_write, EachInTurn) {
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

}  // namespace
}  // namespace saladorium
