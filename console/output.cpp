// Console output over the standard streams. A line end is a single LF; nothing is translated.
#include "console/output.h"

#include "console/errors.h"

namespace saladorium {

output_file standard_output{nullptr, 1};
output_file standard_error{nullptr, 1};

output_file& current_output() {
  return standard_output;
}

void put(output_file& file, std::string_view text) {
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file.stream) != text.size()) {
    throw device_error(SALADORIUM_HERE);
  }
  file.col += text.size();
}

void new_line(output_file& file) {
  if (std::fputc('\n', file.stream) == EOF) throw device_error(SALADORIUM_HERE);
  file.col = 1;
}

void put_line(output_file& file, std::string_view text) {
  put(file, text);
  new_line(file);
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
