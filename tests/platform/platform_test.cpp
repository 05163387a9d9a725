// The platform as the program sees it: which standard input is a regular file, the read loop
// that reads standard input again after an interrupted read, and the write loop that makes
// each write of the POSIX and Windows outputs whole.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/descriptor_output.h"
#include "platform/stream_input.h"
#include "support/platform_streams.h"
#include "support/streams.h"

namespace saladorium {
namespace {

using testing::input_kind;

TEST(platform, OnlyRegularFileIsRegular) {
  for (const input_kind kind : {input_kind::regular_file, input_kind::pipe}) {
    std::FILE* stream = testing::open_input("x", kind);
    const int saved = testing::redirect_standard_input(stream);
    EXPECT_EQ(platform::is_regular_file(platform::standard_stream::input),
              kind == input_kind::regular_file);
    testing::restore_standard_input(saved);
    std::fclose(stream);
  }
}

// A stream whose reads answer in turn: a byte, platform::end_of_stream, or
// platform::read_failure with the errno that goes with it. Past its answers it is at its end.
struct scripted_input {
  std::vector<int> answers;
  std::vector<int> errors;
  std::size_t calls = 0;

  int operator()() {
    const std::size_t call = calls++;
    if (call >= answers.size()) return platform::end_of_stream;
    errno = errors[call];
    return answers[call];
  }
};

struct read_case {
  const char* name;
  std::vector<int> answers;
  std::vector<int> errors;
  int result;
  std::size_t calls;
};

class read_loop : public ::testing::TestWithParam<read_case> {};

TEST_P(read_loop, InterruptedReadIsReadAgain) {
  scripted_input input{GetParam().answers, GetParam().errors};
  EXPECT_EQ(platform::read_through_interrupts(std::ref(input)), GetParam().result);
  EXPECT_EQ(input.calls, GetParam().calls);
}

constexpr int failure = platform::read_failure;
constexpr int end = platform::end_of_stream;

INSTANTIATE_TEST_SUITE_P(
    cases, read_loop,
    ::testing::Values(
        read_case{"Byte", {'a'}, {0}, 'a', 1},
        read_case{"InterruptedThenByte", {failure, failure, 'a'}, {EINTR, EINTR, 0}, 'a', 3},
        read_case{"InterruptedThenEnd", {failure, end}, {EINTR, 0}, end, 2},
        read_case{"RefusedIsFailure", {failure, 'a'}, {EIO, 0}, failure, 1},
        read_case{"InterruptedThenRefused", {failure, failure}, {EINTR, EBADF}, failure, 2},
        // An end says nothing of errno, which may still hold an old EINTR.
        read_case{"EndWithOldErrnoIsEnd", {end, 'a'}, {EINTR, 0}, end, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A descriptor that takes at most what each of its answers says: a count (a short write if
// less than asked), 0, or -1 with the errno that follows it.
struct scripted_descriptor {
  std::vector<std::ptrdiff_t> answers;
  std::vector<int> errors;
  std::string taken = {};
  std::size_t calls = 0;

  std::ptrdiff_t operator()(const char* data, std::size_t size) {
    const std::size_t call = calls++;
    const std::ptrdiff_t answer = call < answers.size() ? answers[call] : 0;
    if (answer < 0) {
      errno = errors[call];
      return -1;
    }
    const std::size_t count = std::min(size, static_cast<std::size_t>(answer));
    taken.append(data, count);
    return static_cast<std::ptrdiff_t>(count);
  }
};

// `error` is the errno that a failed write leaves (0 for a whole write, where it is not asked).
struct write_case {
  const char* name;
  std::vector<std::ptrdiff_t> answers;
  std::vector<int> errors;
  bool whole;
  std::string taken;
  int error;
};

class write_loop : public ::testing::TestWithParam<write_case> {};

TEST_P(write_loop, WholeOrFailed) {
  scripted_descriptor descriptor{GetParam().answers, GetParam().errors};
  const std::string text = "salad\n";
  EXPECT_EQ(platform::write_all(std::ref(descriptor), text.data(), text.size()), GetParam().whole);
  EXPECT_EQ(descriptor.taken, GetParam().taken);
  if (!GetParam().whole) {
    EXPECT_EQ(errno, GetParam().error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    cases, write_loop,
    ::testing::Values(
        write_case{"AllAtOnce", {6}, {0}, true, "salad\n", 0},
        write_case{"ShortWritesGoOn", {2, 1, 3}, {0, 0, 0}, true, "salad\n", 0},
        write_case{
            "InterruptedIsMadeAgain", {-1, 4, -1, 9}, {EINTR, 0, EINTR, 0}, true, "salad\n", 0},
        write_case{"RefusedAfterPart", {4, -1}, {0, ENOSPC}, false, "sala", ENOSPC},
        write_case{"NothingTakenIsRefusal", {3, 0}, {0, 0}, false, "sal", EIO},
        // The errno of the interruption is still EINTR when the next write takes nothing.
        write_case{
            "InterruptedThenNothingTakenIsRefusal", {-1, 0}, {EINTR, EINTR}, false, "", EIO}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace saladorium
