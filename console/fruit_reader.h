// Reading one fruit name from standard_input: the word is collected, folded to capitals, and
// looked up in the catalogue's name table.
#ifndef SALADORIUM_CONSOLE_FRUIT_READER_H_
#define SALADORIUM_CONSOLE_FRUIT_READER_H_

#include <optional>

#include "console/input.h"
#include "salad/fruit.h"

namespace saladorium {

// The buffer a fruit name is collected in: as long as the longest name.
using name_buffer = value_buffer<longest_fruit_name>;

// Latin-1 letter classes and folding, as the reader uses them.
bool is_letter(int c);
int fold_to_capital(int c);

// Skips to the value and collects it: a quoted character ('x'), a word of letters, digits and
// single underscores folded to capitals, or nothing when the value starts otherwise. The
// character that ends the value is put back. Raises end_error if the input ends before the
// value, device_error if the stream fails.
void get_enum_lit(name_buffer& buf);

// The fruit whose written name is exactly the text in `buf`, or nothing.
std::optional<fruit> lookup_fruit(const name_buffer& buf);

// Reads one fruit name into `item`. Raises data_error if the text is no fruit name (a word
// longer than any name included, after consuming it), end_error if the input ends before the
// name, device_error if the stream fails.
void get(fruit& item);

}  // namespace saladorium

#endif  // SALADORIUM_CONSOLE_FRUIT_READER_H_
