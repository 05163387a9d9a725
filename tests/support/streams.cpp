#include "support/streams.h"

#include <unistd.h>

#include <cstdlib>

#include "console/input.h"
#include "console/output.h"

namespace saladorium::testing {

std::FILE* open_input(std::string_view text, input_kind kind) {
  if (kind == input_kind::regular_file) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::rewind(file);
    return file;
  }
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  EXPECT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(ends[1]);
  return fdopen(ends[0], "r");
}

std::string rest_of(std::FILE* stream) {
  std::string rest;
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) {
    rest.push_back(static_cast<char>(c));
  }
  return rest;
}

void console_test::SetUp() {
  standard_output = output_file{open_memstream(&output_data_, &output_size_), 1};
  standard_error = output_file{nullptr, 1};
  standard_input = input_file{nullptr, false};
}

void console_test::TearDown() {
  if (standard_input.stream != nullptr) std::fclose(standard_input.stream);
  std::fclose(standard_output.stream);
  std::free(output_data_);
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
  std::fflush(standard_output.stream);
  return std::string(output_data_, output_size_);
}

std::string console_test::unread() {
  return rest_of(standard_input.stream);
}

}  // namespace saladorium::testing
