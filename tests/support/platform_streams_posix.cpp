// The test streams on POSIX: a pipe, and standard input moved with dup2.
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

int redirect_standard_input(std::FILE* stream) {
  const int saved = dup(STDIN_FILENO);
  EXPECT_GE(saved, 0);
  EXPECT_EQ(dup2(fileno(stream), STDIN_FILENO), STDIN_FILENO);
  return saved;
}

void restore_standard_input(int saved) {
  EXPECT_EQ(dup2(saved, STDIN_FILENO), STDIN_FILENO);
  close(saved);
}

}  // namespace saladorium::testing
