// The test streams on Windows: an anonymous pipe, the null device opened for reading (which
// the C runtime refuses to write), and a pipe's writing end opened for reading (which the
// system refuses to read).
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

std::FILE* open_refusing_output() {
  std::FILE* read_only = std::fopen("NUL", "r");
  EXPECT_NE(read_only, nullptr);
  std::setvbuf(read_only, nullptr, _IONBF, 0);
  return read_only;
}

std::FILE* open_unreadable_input() {
  int ends[2];
  EXPECT_EQ(_pipe(ends, 4096, _O_BINARY), 0);
  _close(ends[0]);
  return _fdopen(ends[1], "rb");
}

}  // namespace saladorium::testing
