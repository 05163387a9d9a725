// Reads one enumeration literal from standard_input: a word of letters, digits and single
// underscores, folded to capitals, or a quoted character ('x'). The caller owns the buffer,
// so chooses the longest literal kept, and judges the text; nothing here knows which literals
// exist.
#ifndef SALADORIUM_CONSOLE_ENUM_LITERAL_READER_H_
#define SALADORIUM_CONSOLE_ENUM_LITERAL_READER_H_

#include <cstddef>

#include "console/input.h"

namespace saladorium {

// Latin-1 letter classes and folding, as the reader uses them.
bool is_letter(int c);
int fold_to_capital(int c);
// A printable character of the quoted form: 32 to 126 and 128 to 255.
bool is_graphic(int c);

// Collects a quoted character after its opening quote: one graphic character, then the
// closing quote, each only if present; anything else is put back.
template <std::size_t N>
void get_quoted_character(value_buffer<N>& buf) {
  if (!take_if(buf, is_graphic)) return;
  take_if(buf, [](int next) { return next == '\''; });
}

// Collects the rest of a word after its first letter: letters (folded), digits, and
// underscores not after another. Puts back the character that ends it.
template <std::size_t N>
void get_name_rest(value_buffer<N>& buf) {
  for (;;) {
    const int c = getc();
    if (c != end_of_input &&
        (is_letter(c) || is_digit(c) || (c == '_' && last_stored(buf) != '_'))) {
      store_char(buf, fold_to_capital(c));
    } else {
      ungetc(c);
      return;
    }
  }
}

// Skips to the value and collects it into `buf` (emptied first): a quoted character, a word,
// or nothing if it starts otherwise. Puts back the character after it. Raises end_error if the
// input ends first, device_error if a read fails.
template <std::size_t N>
void get_enum_lit(value_buffer<N>& buf) {
  buf = {};
  load_skip();
  const int c = getc();
  if (c == '\'') {
    store_char(buf, c);
    get_quoted_character(buf);
  } else if (is_letter(c)) {
    store_char(buf, fold_to_capital(c));
    get_name_rest(buf);
  } else {
    ungetc(c);
  }
}

}  // namespace saladorium

#endif  // SALADORIUM_CONSOLE_ENUM_LITERAL_READER_H_
