// The real read path of platform/stream_input.cpp, linked with this file's own
// getc_of_standard_input in place of a platform's. Standard input is a glibc cookie stream whose
// reads follow a script, so that read_byte meets bytes, ends, interruptions and refusals as the C
// library reports them (EOF with the stream's end or error flag, and errno).
#include <gtest/gtest.h>

#include <sys/types.h>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/stream_input.h"

namespace saladorium {

// The seam that each platform file gives: here, getc on whatever standard input now is.
int platform::getc_of_standard_input() {
  return std::getc(stdin);
}

namespace {

using platform::end_of_stream;
using platform::read_failure;

// One read of the stream below it: bytes, an end (""), or a refusal with `error`.
struct step {
  std::string bytes;
  int error = 0;
};

// A script of reads, one step per read; past its end the stream is at its end.
struct script {
  std::vector<step> steps;
  std::size_t next = 0;
};

ssize_t read_step(void* cookie, char* buffer, std::size_t size) {
  auto& reads = *static_cast<script*>(cookie);
  if (reads.next == reads.steps.size()) return 0;
  const step& now = reads.steps[reads.next++];
  if (now.error != 0) {
    errno = now.error;
    return -1;
  }
  const std::size_t count = now.bytes.copy(buffer, size);
  return static_cast<ssize_t>(count);
}

struct read_case {
  const char* name;
  std::vector<step> steps;
  std::vector<int> results;  // of one read_byte each
  int error;                 // what last_system_error gives after the last read, if it failed
};

// Makes the script standard input for the test, and puts the real one back after it.
class stream_input : public ::testing::TestWithParam<read_case> {
 protected:
  void SetUp() override {
    reads.steps = GetParam().steps;
    scripted =
        fopencookie(&reads, "r", cookie_io_functions_t{read_step, nullptr, nullptr, nullptr});
    ASSERT_NE(scripted, nullptr);
    real = stdin;
    stdin = scripted;
  }
  void TearDown() override {
    stdin = real;
    if (scripted != nullptr) std::fclose(scripted);
  }

  script reads;
  std::FILE* scripted = nullptr;
  std::FILE* real = nullptr;
};

TEST_P(stream_input, ReadByteRetriesAndForgetsEnds) {
  std::vector<int> results;
  for (std::size_t i = 0; i < GetParam().results.size(); ++i) {
    results.push_back(platform::read_byte(platform::standard_stream::input));
  }
  EXPECT_EQ(results, GetParam().results);
  if (results.back() == read_failure) {
    EXPECT_EQ(platform::last_system_error(), GetParam().error);
  }
  EXPECT_EQ(reads.next, reads.steps.size()) << "every scripted read made";
}

const step end{""};
const step interrupted{"", EINTR};

INSTANTIATE_TEST_SUITE_P(
    cases, stream_input,
    ::testing::Values(
        read_case{"BytesThenEnd", {{"ab"}, end}, {'a', 'b', end_of_stream}, 0},
        // After an end or a refusal the next read asks the stream again.
        read_case{"EndIsNotRemembered", {end, {"c"}}, {end_of_stream, 'c'}, 0},
        read_case{"RefusalIsNotRemembered", {{"", EIO}, {"c"}}, {read_failure, 'c'}, 0},
        read_case{"InterruptedThenByte", {interrupted, interrupted, {"a"}}, {'a'}, 0},
        read_case{"InterruptedThenEnd", {{"a"}, interrupted, end}, {'a', end_of_stream}, 0},
        read_case{"Refused", {{"", EIO}}, {read_failure}, EIO},
        read_case{"InterruptedThenRefused", {interrupted, {"", EBADF}}, {read_failure}, EBADF}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace saladorium
