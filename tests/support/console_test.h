// A fixture that runs each test on the memory platform, started afresh, with the console's
// standard files bound to it as the frame binds them.
#ifndef SALADORIUM_TESTS_SUPPORT_CONSOLE_TEST_H_
#define SALADORIUM_TESTS_SUPPORT_CONSOLE_TEST_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/memory.h"

namespace saladorium::testing {

class console_test : public ::testing::Test {
 protected:
  void SetUp() override;

  // Tears the fixture down and sets it up again (the input and the output so far forgotten),
  // for the next case of a table.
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
