// The fruit writer and reader.
#include "salad/fruit.h"

#include <algorithm>

#include "console/enum_literal_reader.h"
#include "console/errors.h"
#include "console/input.h"
#include "console/output.h"

namespace saladorium {

namespace {

// The name in small letters; written names hold capitals only, and each fits.
std::array<char, longest_fruit_name> lower_case_of(std::string_view name) {
  std::array<char, longest_fruit_name> lower{};
  for (std::size_t i = 0; i < lower.size() && i < name.size(); ++i) {
    const char c = name[i];
    lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return lower;
}

}  // namespace

void put(fruit item, unsigned char width, type_set set) {
  const std::string_view name = name_of(item);
  if (set == type_set::lower_case && !name.starts_with('\'')) {
    const std::array<char, longest_fruit_name> lower = lower_case_of(name);
    put(std::string_view(lower.data(), name.size()));
  } else {
    put(name);
  }
  for (std::size_t blanks = std::max<std::size_t>(width, name.size()) - name.size(); blanks > 0;
       --blanks) {
    put(" ");
  }
}

void put(fruit item, const fruit_io& settings) {
  put(item, settings.default_width, settings.default_setting);
}

std::optional<fruit> lookup_fruit(std::string_view name) {
  for (std::size_t position = 0; position < fruit_count; ++position) {
    if (fruit_names[position] == name) return static_cast<fruit>(position);
  }
  return std::nullopt;
}

void get(fruit& item) {
  // The buffer a fruit name is collected in: as long as the longest name.
  value_buffer<longest_fruit_name> buf;
  get_enum_lit(buf);
  // A word that did not fit is longer than every name, whatever the buffer kept of it.
  const std::optional<fruit> found =
      buf.overflowed ? std::nullopt : lookup_fruit(std::string_view(buf.buf.data(), buf.fill));
  if (!found) throw data_error("not a fruit name");
  item = *found;
}

}  // namespace saladorium
