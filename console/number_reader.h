// Reading one whole number from standard_input as a signed 32-bit value, in decimal, based
// (2#101#, 16:1F:) or exponent (1E2) form, with single underscores between digits. The loader
// takes the characters that fit the outline of a number into a field; the scanner converts
// the field and must use all of it.
#ifndef SALADORIUM_CONSOLE_NUMBER_READER_H_
#define SALADORIUM_CONSOLE_NUMBER_READER_H_

#include <cstddef>
#include <cstdint>

#include "console/input.h"

namespace saladorium {

// The field a number is loaded into.
inline constexpr std::size_t field_capacity = 255;
using number_field = value_buffer<field_capacity>;

// Loads the characters of one number into the empty `field`; the
// first character that does not fit the outline is put back. Raises end_error if the input
// ends before the number, device_error if the stream fails.
void load_integer(number_field& field);

// Converts `field` from position `pos` (0-based) on, moving `pos` one past the last character
// used. Raises constraint_error if the field holds no valid number or its value does not fit
// in 32 bits.
std::int32_t scan_integer(const number_field& field, std::size_t& pos);

// Raises data_error unless `pos` lies beyond the last character of `field`.
void check_end_of_field(const number_field& field, std::size_t pos);

// Reads one whole number into `item`. Raises data_error if the text is no acceptable whole
// number (a field longer than its capacity included), end_error if the input ends before it,
// device_error if the stream fails.
void get(std::int32_t& item);

}  // namespace saladorium

#endif  // SALADORIUM_CONSOLE_NUMBER_READER_H_
