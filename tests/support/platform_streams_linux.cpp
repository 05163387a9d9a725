// The test streams on POSIX: a pipe, /dev/full, and a directory opened as a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/platform_streams.h"

namespace saladorium::testing {

std::FILE* open_pipe_reading(std::string_view text) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  EXPECT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(ends[1]);
  return fdopen(ends[0], "r");
}

std::FILE* open_refusing_output() {
  std::FILE* full = std::fopen("/dev/full", "w");
  EXPECT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  return full;
}

std::FILE* open_unreadable_input() {
  std::FILE* directory = std::fopen("/", "r");
  EXPECT_NE(directory, nullptr);
  return directory;
}

}  // namespace saladorium::testing
