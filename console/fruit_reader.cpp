// The fruit name reader.
#include "console/fruit_reader.h"

#include <string_view>

#include "console/errors.h"

namespace saladorium {

namespace {

constexpr int quote = '\'';
constexpr int underscore = '_';

bool is_graphic(int c) {
  return (c >= 32 && c <= 126) || (c >= 128 && c <= 255);
}

// Collects the quoted-character form after its opening quote has been stored.
void get_quoted_character(name_buffer& buf) {
  const int c = getc();
  if (!is_graphic(c)) {
    ungetc(c);
    return;
  }
  store_char(buf, c);
  take_if(buf, [](int next) { return next == quote; });
}

// Collects the rest of a word after its first letter has been stored: letters (folded),
// digits, and an underscore that does not follow another.
void get_name_rest(name_buffer& buf) {
  for (;;) {
    const int c = getc();
    if (c == end_of_input) return;
    if (is_letter(c) || is_digit(c) || (c == underscore && last_stored(buf) != underscore)) {
      store_char(buf, fold_to_capital(c));
    } else {
      ungetc(c);
      return;
    }
  }
}

}  // namespace

bool is_letter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 192 && c <= 214) ||
         (c >= 216 && c <= 246) || (c >= 248 && c <= 255);
}

int fold_to_capital(int c) {
  const bool small = (c >= 'a' && c <= 'z') || (c >= 224 && c <= 246) || (c >= 248 && c <= 254);
  return small ? c - 32 : c;
}

void get_enum_lit(name_buffer& buf) {
  buf = {};
  load_skip();
  const int c = getc();
  if (c == quote) {
    store_char(buf, c);
    get_quoted_character(buf);
  } else if (is_letter(c)) {
    store_char(buf, fold_to_capital(c));
    get_name_rest(buf);
  } else {
    ungetc(c);
  }
}

std::optional<fruit> lookup_fruit(const name_buffer& buf) {
  const std::string_view text(buf.buf.data(), buf.fill);
  for (std::size_t position = 0; position < fruit_count; ++position) {
    if (fruit_names[position] == text) return static_cast<fruit>(position);
  }
  return std::nullopt;
}

void get(fruit& item) {
  name_buffer buf;
  get_enum_lit(buf);
  // A word that did not fit is longer than every name, whatever the buffer kept of it.
  const std::optional<fruit> found = buf.overflowed ? std::nullopt : lookup_fruit(buf);
  if (!found) throw data_error("not a fruit name");
  item = *found;
}

}  // namespace saladorium
