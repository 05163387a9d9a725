// The test streams on Windows: an anonymous pipe, and standard input moved with _dup2.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include "support/platform_streams.h"

namespace saladorium::testing {

std::FILE* open_pipe_reading(std::string_view text) {
  int ends[2];
  EXPECT_EQ(_pipe(ends, 65536, _O_BINARY), 0);
  EXPECT_EQ(_write(ends[1], text.data(), static_cast<unsigned>(text.size())),
            static_cast<int>(text.size()));
  _close(ends[1]);
  return _fdopen(ends[0], "rb");
}

int redirect_standard_input(std::FILE* stream) {
  const int saved = _dup(0);
  EXPECT_GE(saved, 0);
  EXPECT_EQ(_dup2(_fileno(stream), 0), 0);
  return saved;
}

void restore_standard_input(int saved) {
  EXPECT_EQ(_dup2(saved, 0), 0);
  _close(saved);
}

}  // namespace saladorium::testing
