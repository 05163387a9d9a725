// A fixture that rebinds the console's standard files to real streams around each test:
// standard input to a temporary regular file or a pipe, standard output to a temporary file.
#ifndef SALADORIUM_TESTS_SUPPORT_CONSOLE_TEST_H_
#define SALADORIUM_TESTS_SUPPORT_CONSOLE_TEST_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/streams.h"

namespace saladorium::testing {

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

#endif  // SALADORIUM_TESTS_SUPPORT_CONSOLE_TEST_H_
