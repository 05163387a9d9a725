// The number reader: the accepted forms, the refusals, and what each read leaves unread.
#include "console/number_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/errors.h"
#include "support/console_test.h"
#include "support/outcome.h"

namespace saladorium {
namespace {

// One row of the tables below. The unread text is checked for refusals as well as for values, so a
// row also fixes how far a refused read may go: "1__0" stops before the second underscore, while
// "8#9#" is taken whole.
struct read_case {
  std::string input;
  std::string outcome;  // the value in decimal, "data_error" or "end_error"
  std::string unread;
};

// Names a case by its input in test listings.
void PrintTo(const read_case& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.input);
}

// Turns the result of a read into one string, a decimal value or the name of the error, so that
// accepted and refused inputs go through the same comparison.
std::string outcome_of_get() {
  return testing::outcome_of_get<std::int32_t>(
      [](std::int32_t value) { return std::to_string(value); });
}

class number_reader : public testing::console_test,
                      public ::testing::WithParamInterface<read_case> {};

TEST_P(number_reader, Reads) {
  use_input(GetParam().input);
  // The read must come before the check of the unread text, which looks at what this call left
  // behind.
  EXPECT_EQ(outcome_of_get(), GetParam().outcome);
  EXPECT_EQ(unread(), GetParam().unread);
}

// Blanks, tabs and line ends before the number are skipped, and the read stops at the first
// character that cannot continue it: "1.5" gives 1 and leaves ".5". The end of the input may close
// a number too, as in "12". Both ends of the 32-bit range are accepted.
INSTANTIATE_TEST_SUITE_P(
    decimal, number_reader,
    ::testing::Values(read_case{"7\n", "7", "\n"}, read_case{"+7\n", "7", "\n"},
                      read_case{"-7\n", "-7", "\n"}, read_case{" 7\n", "7", "\n"},
                      read_case{"\t7\n", "7", "\n"}, read_case{"007\n", "7", "\n"},
                      read_case{"1_000\n", "1000", "\n"}, read_case{"5x\n", "5", "x\n"},
                      read_case{"1.5\n", "1", ".5\n"}, read_case{"7 8\n", "7", " 8\n"},
                      read_case{"\n3\n", "3", "\n"}, read_case{"12", "12", ""},
                      read_case{"2147483647\n", "2147483647", "\n"},
                      read_case{"-2147483648\n", "-2147483648", "\n"},
                      read_case{"0\n", "0", "\n"}));

// The exponent scales by the literal's own base, not by ten: "16#F#E1" is 15 * 16 = 240 and
// "2#1#E3" is 1 * 2 * 2 * 2 = 8. Zero stays zero however large its exponent, so "0E999999999999"
// is no overflow.
INSTANTIATE_TEST_SUITE_P(
    based, number_reader,
    ::testing::Values(read_case{"16#1F#\n", "31", "\n"}, read_case{"2#101#\n", "5", "\n"},
                      read_case{"16:1F:\n", "31", "\n"}, read_case{"16#ff#\n", "255", "\n"},
                      read_case{"16#F_F#\n", "255", "\n"}, read_case{"1E2\n", "100", "\n"},
                      read_case{"1e+2\n", "100", "\n"}, read_case{"2#1#E3\n", "8", "\n"},
                      read_case{"16#F#E1\n", "240", "\n"}, read_case{"0E5\n", "0", "\n"},
                      read_case{"0E999999999999\n", "0", "\n"}, read_case{"1E2x\n", "100", "x\n"},
                      read_case{"1_0E0_2\n", "1000", "\n"},
                      read_case{"-16#80000000#\n", "-2147483648", "\n"},
                      read_case{"16#7FFFFFFF#\n", "2147483647", "\n"},
                      read_case{"2#1#E10\n", "1024", "\n"}));

// Refusals of form and of value together. "16#1F:" fails because the closing mark differs from the
// opening one, and the colon stays unread; "17#1#", "2E31" and "2147483648" are well formed, but
// their base or value is out of range, and they are consumed up to the line end. A carriage return
// is not skipped as a blank is.
INSTANTIATE_TEST_SUITE_P(
    refused, number_reader,
    ::testing::Values(
        read_case{"1__0\n", "data_error", "_0\n"}, read_case{"1_\n", "data_error", "\n"},
        read_case{"1_E2\n", "data_error", "\n"}, read_case{"_5\n", "data_error", "_5\n"},
        read_case{"16#1F:\n", "data_error", ":\n"}, read_case{"16:1F#\n", "data_error", "#\n"},
        read_case{"16#1F\n", "data_error", "\n"}, read_case{"16#g#\n", "data_error", "g#\n"},
        read_case{"16##\n", "data_error", "\n"}, read_case{"16::\n", "data_error", "\n"},
        read_case{"8::\n", "data_error", "\n"}, read_case{"16#_1#\n", "data_error", "_1#\n"},
        read_case{"8#9#\n", "data_error", "\n"}, read_case{"17#1#\n", "data_error", "\n"},
        read_case{"1#1#\n", "data_error", "\n"}, read_case{"1E-1\n", "data_error", "\n"},
        read_case{"1E\n", "data_error", "\n"}, read_case{"1E+\n", "data_error", "\n"},
        read_case{"1E10\n", "data_error", "\n"}, read_case{"x\n", "data_error", "x\n"},
        read_case{"- 5\n", "data_error", " 5\n"}, read_case{"+-5\n", "data_error", "-5\n"},
        read_case{"99999999999\n", "data_error", "\n"},
        read_case{"2147483648\n", "data_error", "\n"},
        read_case{"-2147483649\n", "data_error", "\n"},
        read_case{"4294967296\n", "data_error", "\n"},
        read_case{"16#100000000#\n", "data_error", "\n"}, read_case{"2E31\n", "data_error", "\n"},
        read_case{"\r7\n", "data_error", "\r7\n"},
        // A based digit equal to its base is not below it.
        read_case{"2#2#\n", "data_error", "\n"}, read_case{"8#8#\n", "data_error", "\n"},
        read_case{"10#A#\n", "data_error", "\n"}, read_case{"1#0#\n", "data_error", "\n"},
        read_case{"0E-1\n", "data_error", "\n"}, read_case{"e5\n", "data_error", "e5\n"},
        read_case{"#1#\n", "data_error", "#1#\n"}, read_case{"+E1\n", "data_error", "E1\n"}));

// `count` copies of `digit`, after `head` and before `tail`.
std::string repeated(std::string_view head, std::size_t count, char digit, std::string_view tail) {
  std::string text(head);
  // The count covers the repeated digit alone: 253 zeros with the tail "12\n" make a field of 255
  // characters and a line end.
  text.append(count, digit);
  text.append(tail);
  return text;
}

// A field of exactly 255 characters is judged on its own; one character more refuses it,
// whatever the field kept of it.
INSTANTIATE_TEST_SUITE_P(
    long, number_reader,
    ::testing::Values(read_case{repeated("", 253, '0', "12\n"), "12", "\n"},
                      read_case{repeated("", 254, '0', "12\n"), "data_error", "\n"},
                      read_case{repeated("1", 300, '0', "\n"), "data_error", "\n"},
                      read_case{repeated("", 254, '0', "1#\n"), "data_error", "\n"}));

// Fields that end exactly at the 255th character, one of each kind: the reader must stop at
// the field's end, not look at the unused place after it.
INSTANTIATE_TEST_SUITE_P(
    full, number_reader,
    ::testing::Values(read_case{repeated("", 254, '0', "7\n"), "7", "\n"},
                      read_case{repeated("16#", 250, '0', "F#\n"), "15", "\n"},
                      read_case{repeated("16#", 252, '0', "\n"), "data_error", "\n"},
                      read_case{repeated("16#", 251, '0', "_\n"), "data_error", "\n"},
                      read_case{repeated("1E", 252, '0', "2\n"), "100", "\n"},
                      read_case{repeated("", 252, '0', "1E+\n"), "data_error", "\n"},
                      read_case{repeated("", 253, '0', "1E\n"), "data_error", "\n"},
                      read_case{repeated("", 253, '0', "1_\n"), "data_error", "\n"},
                      read_case{repeated("", 253, '0', "1#\n"), "data_error", "\n"},
                      read_case{repeated("1E", 251, '0', "_\n"), "data_error", "\n"}));

// Input holding only blanks and line ends runs out while they are being skipped, so it counts as
// ended, not as a malformed number.
INSTANTIATE_TEST_SUITE_P(ended, number_reader,
                         ::testing::Values(read_case{"", "end_error", ""},
                                           read_case{" \n\t\n", "end_error", ""}));

// Spellings of `value` in every accepted form that can hold it.
std::vector<std::string> spellings_of(std::int64_t value) {
  // The sign is kept apart because it stands before the base, as in "-16#80000000#".
  const std::string sign = value < 0 ? "-" : "";
  // In 64 bits the negation of -2147483648 fits, which it would not in 32.
  std::uint64_t magnitude = value < 0 ? -value : value;
  std::vector<std::string> spellings{sign + std::to_string(magnitude)};
  const std::string plain = std::to_string(magnitude);
  std::string grouped;  // 1_234_567
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // An underscore goes in where a multiple of three digits remains: in 1234567 before positions
    // 1 and 4. Position 0 is left out, or 999 would become "_999", which the reader refuses.
    if (i > 0 && (plain.size() - i) % 3 == 0) grouped += '_';
    grouped += plain[i];
  }
  spellings.push_back(sign + grouped);
  for (unsigned base = 2; base <= 16; ++base) {
    std::string digits;
    // Digits come lowest first and are put in front: 6 in base 2 yields 0, 1, 1 and so "110". The
    // end test follows the first digit, so zero is written "0" and not as an empty, refused "2##".
    for (std::uint64_t rest = magnitude;;) {
      digits.insert(digits.begin(), "0123456789abcdef"[rest % base]);
      rest /= base;
      if (rest == 0) break;
    }
    std::string capitals = digits;
    for (char& c : capitals)
      c = static_cast<char>(std::toupper(c));
    spellings.push_back(sign + std::to_string(base) + "#" + digits + "#");
    spellings.push_back(sign + std::to_string(base) + ":" + capitals + ":");
  }
  int exponent = 0;
  // Zero is kept out, as it would divide by ten forever. This step shrinks the magnitude, so it
  // has to come after the other spellings: 1000 becomes 1 with exponent 3, written "1E3".
  while (magnitude != 0 && magnitude % 10 == 0) {
    magnitude /= 10;
    ++exponent;
  }
  if (exponent > 0)
    spellings.push_back(sign + std::to_string(magnitude) + "E" + std::to_string(exponent));
  return spellings;
}

class number_trip : public testing::console_test {};

// Each value is read back from 32 spellings, plain, grouped and two for each of 15 bases, and from
// one more with an exponent if it is a nonzero multiple of ten.
TEST_F(number_trip, EverySpellingReadsBack) {
  std::vector<std::int64_t> values{0,     1,          -1,          999,           1000,
                                   -1000, 2147483647, -2147483648, 1'000'000'000, -2'000'000'000};
  std::mt19937 random(2026);
  // The default range is 0 to 2147483647, so negative values come only from the fixed list above.
  std::uniform_int_distribution<std::int32_t> any;
  for (int i = 0; i < 200; ++i)
    values.push_back(any(random));
  for (const std::int64_t value : values) {
    for (const std::string& spelling : spellings_of(value)) {
      use_input(spelling + "\n");
      EXPECT_EQ(outcome_of_get(), std::to_string(value)) << spelling;
    }
  }
}

TEST_F(number_trip, PastInt32Refused) {
  // The nearest values outside the range on either side, then two that would look valid if cut to
  // 32 bits: 4294967295 would turn into -1 and 4294967296 into 0.
  for (const std::int64_t value : {2147483648LL, -2147483649LL, 4294967295LL, 4294967296LL}) {
    for (const std::string& spelling : spellings_of(value)) {
      use_input(spelling + "\n");
      EXPECT_EQ(outcome_of_get(), "data_error") << spelling;
    }
  }
}

}  // namespace
}  // namespace saladorium
