#include "support/console_test.h"

#include "console/input.h"
#include "console/output.h"

namespace saladorium::testing {

void console_test::SetUp() {
  reset_memory_platform();
  standard_output = output_file{platform::standard_stream::output, 1};
  standard_error = output_file{platform::standard_stream::error, 1};
  standard_input = input_file{false};
}

// Through TearDown, so that a derived fixture's own clean-up (a ring to dispose of) runs too.
void console_test::start_over() {
  TearDown();
  SetUp();
}

void console_test::use_input(std::string_view text, input_kind kind) {
  const bool regular_file = kind == input_kind::regular_file;
  script_input({std::string(text)}, regular_file);
  standard_input = input_file{regular_file};
}

std::string console_test::output() {
  return written_on(platform::standard_stream::output);
}

std::string console_test::unread() {
  return unread_input();
}

}  // namespace saladorium::testing
