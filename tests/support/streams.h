// Real streams for the standard files in tests: input from a temporary regular file or from
// a pipe, output into memory, and a fixture that rebinds the standard files around each test.
#ifndef SALADORIUM_TESTS_SUPPORT_STREAMS_H_
#define SALADORIUM_TESTS_SUPPORT_STREAMS_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace saladorium::testing {

enum class input_kind { regular_file, pipe };

// A stream that reads `text`: a temporary regular file, or the read end of a pipe whose write
// end is already closed (so `text` must fit in the pipe's buffer).
std::FILE* open_input(std::string_view text, input_kind kind);

// Everything that is left to read in `stream`.
std::string rest_of(std::FILE* stream);

// Binds standard_input to `text` and standard_output to a temporary file for the test;
// restores the unbound files afterwards.
class console_test : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Forgets the input and the output so far, for the next case of a table.
  void start_over();
  // Makes `text` the whole of standard_input.
  void use_input(std::string_view text, input_kind kind = input_kind::regular_file);
  // What was written on standard_output so far.
  std::string output();
  // What is left unread on standard_input.
  std::string unread();
};

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_STREAMS_H_
