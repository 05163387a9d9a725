// The console input layer: standard_input read a byte at a time with one character of
// look-ahead, skipping blanks and terminators before a value, and the fixed-size buffer that a
// reader collects a value in. Nothing reads or discards a whole line: what a reader does not
// take stays for the next one.
#ifndef SALADORIUM_CONSOLE_INPUT_H_
#define SALADORIUM_CONSOLE_INPUT_H_

#include <array>
#include <cstddef>

namespace saladorium {

// The input file. It is always the platform's standard input, so the byte loop names the
// stream as a constant. `is_regular_file` is asked once, at start: only a regular file treats
// FF as a page terminator.
struct input_file {
  bool is_regular_file;
};

// Set up by the frame.
extern input_file standard_input;

// The read result that is not a character.
inline constexpr int end_of_input = -1;

// Takes the next byte of standard_input (0 to 255), or end_of_input. An end is not sticky: the
// next call reads again. Raises device_error if the read fails.
int getc();

// Puts `c` back for the next getc; end_of_input is ignored. Raises device_error if refused.
void ungetc(int c);

// Takes the next character, skipping line and page terminators. Raises end_error at the end.
int get();

// Skips blanks and terminators and leaves the next character unread. Raises end_error if the
// input ends first.
void load_skip();

// A value buffer of capacity N and its fill count. `overflowed` is set once a character had to
// replace the last one in a full buffer.
template <std::size_t N>
struct value_buffer {
  std::array<char, N> buf{};
  std::size_t fill = 0;
  bool overflowed = false;
};

// Appends `c` to `field`; once the buffer is full, `c` replaces its last character instead.
template <std::size_t N>
void store_char(value_buffer<N>& field, int c) {
  if (field.fill < N) {
    ++field.fill;
  } else {
    field.overflowed = true;
  }
  field.buf[field.fill - 1] = static_cast<char>(c);
}

// The last character stored in `field` (0 to 255), or end_of_input if it is empty.
template <std::size_t N>
int last_stored(const value_buffer<N>& field) {
  if (field.fill == 0) return end_of_input;
  return static_cast<unsigned char>(field.buf[field.fill - 1]);
}

// Takes the next character into `field` if `belongs` accepts it, else puts it back. Returns
// whether it took it. `belongs` never sees end_of_input.
template <std::size_t N, typename Predicate>
bool take_if(value_buffer<N>& field, Predicate belongs) {
  const int c = getc();
  if (c != end_of_input && belongs(c)) {
    store_char(field, c);
    return true;
  }
  ungetc(c);
  return false;
}

// Takes characters into `field` while `belongs` accepts them; puts back the first refused.
template <std::size_t N, typename Predicate>
void take_while(value_buffer<N>& field, Predicate belongs) {
  while (take_if(field, belongs)) {
  }
}

// Character classes, by byte value (ISO 8859-1).
constexpr bool is_digit(int c) {
  return c >= '0' && c <= '9';
}
constexpr bool is_blank(int c) {
  return c == ' ' || c == '\t';
}

}  // namespace saladorium

#endif  // SALADORIUM_CONSOLE_INPUT_H_
