// The fruit writer.
#include "salad/fruit.h"

#include <algorithm>

#include "console/output.h"

namespace saladorium {

namespace {

// The name in small letters; written names hold capitals only.
std::array<char, longest_fruit_name> lower_case_of(std::string_view name) {
  std::array<char, longest_fruit_name> lower{};
  std::transform(name.begin(), name.end(), lower.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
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

}  // namespace saladorium
