#include "support/console_test.h"

#include <cstdio>

#include "console/input.h"
#include "console/output.h"

namespace saladorium::testing {

void console_test::SetUp() {
  standard_output = output_file{std::tmpfile(), 1};
  standard_error = output_file{nullptr, 1};
  standard_input = input_file{nullptr, false};
}

void console_test::TearDown() {
  if (standard_input.stream != nullptr) std::fclose(standard_input.stream);
  std::fclose(standard_output.stream);
  standard_input = input_file{nullptr, false};
  standard_output = output_file{nullptr, 1};
}

void console_test::start_over() {
  TearDown();
  SetUp();
}

void console_test::use_input(std::string_view text, input_kind kind) {
  if (standard_input.stream != nullptr) std::fclose(standard_input.stream);
  standard_input = input_file{open_input(text, kind), kind == input_kind::regular_file};
}

std::string console_test::output() {
  std::rewind(standard_output.stream);
  std::string written = rest_of(standard_output.stream);
  std::fseek(standard_output.stream, 0, SEEK_END);  // the next write goes after it again
  return written;
}

std::string console_test::unread() {
  return rest_of(standard_input.stream);
}

}  // namespace saladorium::testing
