// The console input layer: standard_input read one byte at a time with one character of
// look-ahead, the skipping of blanks and terminators before a value, and the fixed-size value
// buffer that a reader collects a value in. Nothing here reads or discards a whole line: what
// a reader does not take stays in the stream for the next reader.
#ifndef SALADORIUM_CONSOLE_INPUT_H_
#define SALADORIUM_CONSOLE_INPUT_H_

#include <array>
#include <cstddef>

namespace saladorium {

// The input file: the console reads the platform's standard input, its one input stream (so
// the byte loop names the stream as a constant, and keeps nothing to load for it).
// `is_regular_file` is asked of the platform once, at start: only a regular disk file treats
// FF as a page terminator.
struct input_file {
  bool is_regular_file;
};

// Set up by the frame.
extern input_file standard_input;

// The read result that is not a character.
inline constexpr int end_of_input = -1;

// Takes the next byte of standard_input (0 to 255), or end_of_input at its end; the end is
// not remembered, so the next call asks the stream again. A read error raises device_error.
int getc();

// Puts `c` back so that the next getc returns it; end_of_input is ignored. A refused put-back
// raises device_error.
void ungetc(int c);

// Takes the next character that is no line or page terminator, passing over terminators.
// Raises end_error at the end of input.
int get();

// Passes over the blanks and terminators before a value and leaves the first other character
// unread. Raises end_error if the input ends first.
void load_skip();

// A value buffer of capacity N with its fill count. `overflowed` is set once a character had
// to replace the last one because the buffer was full.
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

// The character stored last in `field` as a byte (0 to 255), or end_of_input if it is empty.
template <std::size_t N>
int last_stored(const value_buffer<N>& field) {
  if (field.fill == 0) return end_of_input;
  return static_cast<unsigned char>(field.buf[field.fill - 1]);
}

// Takes the next character into `field` if `belongs` accepts it, else puts it back. Returns
// whether it was taken. `belongs` is never asked about end_of_input.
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

// Takes characters into `field` for as long as `belongs` accepts them; puts back the first
// one that it refuses.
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
