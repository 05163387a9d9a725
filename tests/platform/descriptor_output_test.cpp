// The real write path of platform/descriptor_output.cpp, linked with this file's own
// write_descriptor and close_descriptor in place of a platform's. The descriptors below follow a
// script, so that write_bytes and close_output meet short writes, interruptions, writes that
// take nothing and refused closes as the system reports them (a count, or -1 and errno).
#include "platform/descriptor_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace saladorium {

namespace {

// What the descriptors are to answer, and what they were asked. A write's answer is the count
// it takes at most, or minus the errno with which it refuses.
struct script {
  std::vector<std::ptrdiff_t> writes;
  int close_error = 0;  // 0: the close succeeds
  std::size_t next = 0;
  std::string taken;
  std::vector<int> descriptors;  // of each call made, writes and closes alike
};

// The script of the running test; a seam gets no argument to carry it.
script* calls = nullptr;

}  // namespace

// The seams that each platform file gives: here, the script's descriptors.
std::ptrdiff_t platform::write_descriptor(int fd, const char* data, std::size_t size) {
  calls->descriptors.push_back(fd);
  if (calls->next == calls->writes.size()) {
    ADD_FAILURE() << "a write past the script";
    errno = ENOSPC;
    return -1;
  }
  const std::ptrdiff_t answer = calls->writes[calls->next++];
  if (answer < 0) {
    errno = static_cast<int>(-answer);
    return -1;
  }
  const std::size_t count = std::min(size, static_cast<std::size_t>(answer));
  calls->taken.append(data, count);
  return static_cast<std::ptrdiff_t>(count);
}

int platform::close_descriptor(int fd) {
  calls->descriptors.push_back(fd);
  if (calls->close_error == 0) return 0;
  errno = calls->close_error;
  return -1;
}

namespace {

using platform::standard_stream;

// One write_bytes of `text` on `stream`, then one close_output. `write_error` is the errno that
// a failed write leaves, 0 for a whole write; a failed close leaves the script's close_error.
struct output_case {
  const char* name;
  standard_stream stream;
  std::string text;
  std::vector<std::ptrdiff_t> writes;
  int close_error;
  std::string taken;
  int write_error;
  bool closed;
};

// Names a case in a failure's message.
void PrintTo(const output_case& c, std::ostream* os) {
  *os << c.name;
}

class descriptor_output : public ::testing::TestWithParam<output_case> {
 protected:
  void SetUp() override {
    made.writes = GetParam().writes;
    made.close_error = GetParam().close_error;
    calls = &made;
  }
  void TearDown() override { calls = nullptr; }

  script made;
};

// Every call of an output goes to its standard descriptor; standard input takes none.
std::vector<int> descriptors_asked(const output_case& c) {
  if (c.stream == standard_stream::input) return {};
  const int fd = c.stream == standard_stream::output ? 1 : 2;
  return std::vector<int>(c.writes.size() + 1, fd);
}

TEST_P(descriptor_output, WritesWholeClosesChecked) {
  const output_case& c = GetParam();
  const bool written = platform::write_bytes(c.stream, c.text.data(), c.text.size());
  const int write_error = errno;
  const bool input = c.stream == standard_stream::input;
  EXPECT_EQ(written, !input && c.write_error == 0);
  EXPECT_EQ(made.taken, c.taken);
  if (!written && !input) {
    EXPECT_EQ(write_error, c.write_error);
  }
  const bool closed = platform::close_output(c.stream);
  EXPECT_EQ(closed, c.closed);
  if (!closed && !input) {
    EXPECT_EQ(errno, c.close_error);
  }
  EXPECT_EQ(made.descriptors, descriptors_asked(c));
  EXPECT_EQ(made.next, made.writes.size()) << "every scripted write made";
}

constexpr standard_stream output = standard_stream::output;
const std::string salad = "salad\n";

INSTANTIATE_TEST_SUITE_P(
    cases, descriptor_output,
    ::testing::Values(
        output_case{"AllAtOnce", output, salad, {6}, 0, salad, 0, true},
        output_case{"ErrorGoesToTwo", standard_stream::error, salad, {6}, 0, salad, 0, true},
        output_case{"ShortWritesGoOn", output, salad, {2, 1, 3}, 0, salad, 0, true},
        output_case{
            "InterruptedIsMadeAgain", output, salad, {-EINTR, 4, -EINTR, 9}, 0, salad, 0, true},
        output_case{"NothingToWriteNoCall", output, "", {}, 0, "", 0, true},
        output_case{"NothingTakenIsRefusal", output, salad, {3, 0}, 0, "sal", EIO, true},
        // The errno of the interruption is still EINTR when the next write takes nothing.
        output_case{"InterruptedThenNothingTaken", output, salad, {-EINTR, 0}, 0, "", EIO, true},
        output_case{"RefusedAfterPart", output, salad, {4, -ENOSPC}, 0, "sala", ENOSPC, true},
        // A file system may tell a lost write only when the file is closed.
        output_case{"RefusedClose", output, salad, {6}, EIO, salad, 0, false},
        output_case{"InputIsNoOutput", standard_stream::input, salad, {}, 0, "", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace saladorium
