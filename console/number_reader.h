// Reads one whole number from standard_input as a signed 32-bit value: decimal, based
// (2#101#, 16:1F:) or with an exponent (1E2), single underscores between digits. The loader
// takes what looks like a number into a field; the scanner converts it and must use all of it.
#ifndef SALADORIUM_CONSOLE_NUMBER_READER_H_
#define SALADORIUM_CONSOLE_NUMBER_READER_H_

#include <cstddef>
#include <cstdint>

#include "console/input.h"

namespace saladorium {

// The field a number is loaded into.
inline constexpr std::size_t field_capacity = 255;
using number_field = value_buffer<field_capacity>;

// Loads one number's characters into the empty `field` and puts back the first that does not
// fit. Raises end_error if the input ends first, device_error if a read fails.
void load_integer(number_field& field);

// Converts `field` from `pos` (0-based), leaving `pos` past the last character used. Raises
// constraint_error if there is no valid number or it does not fit in 32 bits.
std::int32_t scan_integer(const number_field& field, std::size_t& pos);

// Raises data_error unless `pos` lies beyond the last character of `field`.
void check_end_of_field(const number_field& field, std::size_t pos);

// Reads one whole number into `item`. Raises data_error if the text is no valid number (or
// overflows the field), end_error if the input ends first, device_error if a read fails.
void get(std::int32_t& item);

}  // namespace saladorium

#endif  // SALADORIUM_CONSOLE_NUMBER_READER_H_
