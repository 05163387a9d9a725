/*
 * Puts a test's text behind a real C stream, ready to read from its first byte, and drains what a
 * reader left.
 */
#include "support/streams.h"

#include <gtest/gtest.h>

#include "support/platform_streams.h"

namespace saladorium::testing {

std::FILE* open_input(std::string_view text, input_kind kind) {
  if (kind == input_kind::regular_file) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::rewind(file);
    return file;
  }
  return open_pipe_reading(text);
}

std::string rest_of(std::FILE* stream) {
  std::string rest;
  // An int keeps the byte 0xFF (255) distinct from EOF.
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
    rest.push_back(static_cast<char>(c));
  }
  return rest;
}

}  // namespace saladorium::testing
