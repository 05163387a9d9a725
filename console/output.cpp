// Console output over the platform's writes. A line end is LF; the platform's text mode
// turns it into its own.
#include "console/output.h"

#include <algorithm>
#include <array>

#include "console/errors.h"
#include "platform/platform.h"

namespace saladorium {

output_file standard_output{platform::standard_stream::output, 1};
output_file standard_error{platform::standard_stream::error, 1};

output_file& current_output() {
  return standard_output;
}

namespace {

// The longest line that put_line sends as one write; every line of the conversation fits.
constexpr std::size_t longest_single_write = 128;

// Writes `size` bytes at `data` on `file`'s stream. Raises device_error if refused.
void write_checked(const output_file& file, const char* data, std::size_t size) {
  if (!platform::write_bytes(file.stream, data, size)) {
    throw device_error(SALADORIUM_HERE, platform::last_system_error());
  }
}

}  // namespace

void put(output_file& file, std::string_view text) {
  if (text.empty()) return;
  write_checked(file, text.data(), text.size());
  file.col += text.size();
  file.line_open = 1;
}

void new_line(output_file& file) {
  write_checked(file, "\n", 1);
  file.col = 1;
  file.line_open = 0;
}

// A line and its end go out in one write, so a reader never sees a line without its end.
void put_line(output_file& file, std::string_view text) {
  if (text.size() >= longest_single_write) {
    put(file, text);
    new_line(file);
    return;
  }
  std::array<char, longest_single_write> line;
  std::copy(text.begin(), text.end(), line.begin());
  line[text.size()] = '\n';
  write_checked(file, line.data(), text.size() + 1);
  file.col = 1;
  file.line_open = 0;
}

void put(std::string_view text) {
  put(current_output(), text);
}
void new_line() {
  new_line(current_output());
}
void put_line(std::string_view text) {
  put_line(current_output(), text);
}

void terminate_line(output_file& file) {
  if (file.col != 1) new_line(file);
}

}  // namespace saladorium
