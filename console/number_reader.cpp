// The number reader. The loader is more lenient than the scanner: it takes some sequences that
// the scanner then refuses (1E-1, 1E, 16#), consuming them all the same. Scan failures are
// constraint_error inside the reader and data_error to its callers.
#include "console/number_reader.h"

#include <cstdint>
#include <limits>

#include "console/errors.h"

namespace saladorium {

namespace {

constexpr int underscore = '_';
constexpr std::uint32_t magnitude_last = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t int32_last = std::numeric_limits<std::int32_t>::max();
// The one magnitude that fits only as a negative value.
constexpr std::uint32_t int32_first_magnitude = int32_last + 1U;
// Past this, exponent digits are skipped: the value has overflowed already.
constexpr std::uint32_t exponent_limit = 214748363;

bool is_sign(int c) {
  return c == '+' || c == '-';
}
bool is_base_character(int c) {
  return c == '#' || c == ':';
}
bool is_exponent_mark(int c) {
  return c == 'E' || c == 'e';
}
bool is_extended_digit(int c) {
  return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The worth of an extended digit: 0 to 15.
unsigned worth(int c) {
  if (is_digit(c)) return static_cast<unsigned>(c - '0');
  if (c >= 'a') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

// The byte at `pos` (0-based) of `field`.
int char_at(const number_field& field, std::size_t pos) {
  return static_cast<unsigned char>(field.buf[pos]);
}

// Takes a digit, then digits and single underscores after digits. Returns false, taking
// nothing, if the next character is no digit.
bool load_digits(number_field& field) {
  if (!take_if(field, is_digit)) return false;
  take_while(field, [&field](int c) {
    return is_digit(c) || (c == underscore && is_digit(last_stored(field)));
  });
  return true;
}

// Takes extended digits and single underscores after extended digits.
void load_extended_digits(number_field& field) {
  take_while(field, [&field](int c) {
    return is_extended_digit(c) || (c == underscore && is_extended_digit(last_stored(field)));
  });
}

// Adds `digit` to `magnitude` in `base`; past 32 bits, only sets `overflow`.
void accumulate(std::uint32_t& magnitude, unsigned digit, unsigned base, bool& overflow) {
  const std::uint64_t next = std::uint64_t{magnitude} * base + digit;
  if (next > magnitude_last) {
    overflow = true;
  } else {
    magnitude = static_cast<std::uint32_t>(next);
  }
}

// Returns the position of the digit after the underscore at `pos` (an extended digit if
// `extended`). Raises constraint_error if there is none.
std::size_t scan_underscore(const number_field& field, std::size_t pos, bool extended) {
  ++pos;
  if (pos >= field.fill) throw constraint_error("underscore ends the number");
  const int c = char_at(field, pos);
  if (is_digit(c) || (extended && is_extended_digit(c))) return pos;
  throw constraint_error("underscore without a digit after it");
}

// Skips a sign at `pos` and returns whether it was a minus. Raises constraint_error if the
// field is empty or holds only the sign.
bool scan_sign(const number_field& field, std::size_t& pos) {
  if (pos >= field.fill) throw constraint_error("no number");
  const int c = char_at(field, pos);
  if (!is_sign(c)) return false;
  ++pos;
  if (pos >= field.fill) throw constraint_error("sign without digits");
  return c == '-';
}

// Accumulates the decimal digits and underscores from `pos` into `magnitude`; returns the
// position of the first character not used.
std::size_t scan_decimal(const number_field& field, std::size_t pos, std::uint32_t& magnitude,
                         bool& overflow) {
  magnitude = worth(char_at(field, pos++));
  while (pos < field.fill) {
    const int c = char_at(field, pos);
    if (is_digit(c)) {
      accumulate(magnitude, worth(c), 10, overflow);
      ++pos;
    } else if (c == underscore) {
      pos = scan_underscore(field, pos, false);
    } else {
      break;
    }
  }
  return pos;
}

// Scans the based numeral whose base character is at `pos`, with the base in `magnitude`.
// Leaves `pos` past the closing base character, or on the opening one (base kept) if no
// extended digit follows. A base outside 2 to 16 or a digit not below it sets `overflow`.
// Raises constraint_error if the numeral is not closed.
void scan_based(const number_field& field, std::size_t& pos, std::uint32_t& magnitude,
                unsigned& base, bool& overflow) {
  const std::size_t base_pos = pos;
  const bool base_valid = magnitude >= 2 && magnitude <= 16;
  overflow = overflow || !base_valid;
  base = base_valid ? magnitude : 16;
  magnitude = 0;
  for (pos = base_pos + 1;;) {
    const int c = char_at(field, pos);
    if (!is_extended_digit(c)) {
      magnitude = base;
      pos = base_pos;
      return;
    }
    if (worth(c) >= base) {
      overflow = true;
    } else {
      accumulate(magnitude, worth(c), base, overflow);
    }
    if (++pos >= field.fill) throw constraint_error("based numeral not closed");
    if (field.buf[pos] == field.buf[base_pos]) {
      ++pos;
      return;
    }
    if (char_at(field, pos) == underscore) pos = scan_underscore(field, pos, true);
  }
}

// Reads an exponent (E or e, optional +, digits) at `pos` and moves past it. Returns 0 and
// leaves `pos` if there is none; a minus sign makes none.
std::uint32_t scan_exponent(const number_field& field, std::size_t& pos) {
  if (pos + 1 >= field.fill || !is_exponent_mark(char_at(field, pos))) return 0;
  std::size_t at = pos + 1;
  if (char_at(field, at) == '+' && ++at >= field.fill) return 0;
  if (!is_digit(char_at(field, at))) return 0;
  std::uint32_t exponent = 0;
  for (;;) {
    if (exponent <= exponent_limit) exponent = exponent * 10 + worth(char_at(field, at));
    if (++at >= field.fill) break;
    const int c = char_at(field, at);
    if (c == underscore) {
      at = scan_underscore(field, at, false);
    } else if (!is_digit(c)) {
      break;
    }
  }
  pos = at;
  return exponent;
}

// `magnitude` multiplied by `base` (2 to 16) `exponent` times. Raises constraint_error if the
// product passes 4294967295; a magnitude of 0 stays 0 whatever the exponent.
std::uint32_t scaled(std::uint32_t magnitude, unsigned base, std::uint32_t exponent) {
  const std::uint32_t limit = magnitude_last / base;
  for (std::uint32_t i = 0; magnitude != 0 && i < exponent; ++i) {
    if (magnitude > limit) throw constraint_error("exponent too large");
    magnitude *= base;
  }
  return magnitude;
}

// Scans the unsigned numeral at `pos` (a digit): decimal or based, then an exponent. Raises
// constraint_error if it is malformed or passes 4294967295.
std::uint32_t scan_raw_unsigned(const number_field& field, std::size_t& pos) {
  bool overflow = false;
  std::uint32_t magnitude = 0;
  unsigned base = 10;
  pos = scan_decimal(field, pos, magnitude, overflow);
  if (pos + 1 < field.fill && is_base_character(char_at(field, pos))) {
    scan_based(field, pos, magnitude, base, overflow);
  }
  magnitude = scaled(magnitude, base, scan_exponent(field, pos));
  if (overflow) throw constraint_error("number too large or malformed");
  return magnitude;
}

}  // namespace

void load_integer(number_field& field) {
  load_skip();
  take_if(field, is_sign);
  if (!load_digits(field)) return;
  if (take_if(field, is_base_character)) {
    const std::size_t base_pos = field.fill - 1;
    load_extended_digits(field);
    // A based numeral closes with the delimiter that opened it ('#' or ':'), read back from
    // the field at the opener's position: only a full field can have overwritten it since.
    take_if(field, [&field, base_pos](int c) { return c == char_at(field, base_pos); });
  }
  if (take_if(field, is_exponent_mark)) {
    take_if(field, is_sign);
    load_digits(field);
  }
}

std::int32_t scan_integer(const number_field& field, std::size_t& pos) {
  const bool negative = scan_sign(field, pos);
  if (!is_digit(char_at(field, pos))) throw constraint_error("no digit");
  const std::uint32_t magnitude = scan_raw_unsigned(field, pos);
  if (magnitude <= int32_last) {
    const auto value = static_cast<std::int32_t>(magnitude);
    return negative ? -value : value;
  }
  if (magnitude == int32_first_magnitude && negative) {
    return std::numeric_limits<std::int32_t>::min();
  }
  throw constraint_error("outside 32 bits");
}

void check_end_of_field(const number_field& field, std::size_t pos) {
  if (pos < field.fill) throw data_error("characters left in the number");
}

void get(std::int32_t& item) {
  number_field field;
  try {
    load_integer(field);
    // A number that overflowed the field cannot be judged by what the field kept.
    if (field.overflowed) throw data_error("number longer than its field");
    std::size_t pos = 0;
    const std::int32_t value = scan_integer(field, pos);
    check_end_of_field(field, pos);
    item = value;
  } catch (const constraint_error&) {
    throw data_error("not a whole number in 32 bits");
  }
}

}  // namespace saladorium
