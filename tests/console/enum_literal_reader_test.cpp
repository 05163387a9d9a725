// The enumeration-literal reader: what it collects from each form, what it leaves unread, and
// the Latin-1 letter classes and folding it collects with.
#include "console/enum_literal_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/console_test.h"

namespace saladorium {
namespace {

struct literal_case {
  std::string input;
  std::string collected;  // the buffer's text after the read
  std::string unread;
};

void PrintTo(const literal_case& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.input);
}

class enum_literal : public testing::console_test,
                     public ::testing::WithParamInterface<literal_case> {};

// A buffer as long as the longest fruit name, as the fruit reader uses.
TEST_P(enum_literal, Collects) {
  use_input(GetParam().input);
  value_buffer<10> buf;
  get_enum_lit(buf);
  EXPECT_EQ(std::string(buf.buf.data(), buf.fill), GetParam().collected);
  EXPECT_EQ(unread(), GetParam().unread);
}

INSTANTIATE_TEST_SUITE_P(
    forms, enum_literal,
    ::testing::Values(
        literal_case{" kiwi_2x!\n", "KIWI_2X", "!\n"}, literal_case{"a__b\n", "A_", "_b\n"},
        literal_case{"\xe9t\xe9\n", "\xc9T\xc9", "\n"}, literal_case{"9lives\n", "", "9lives\n"},
        literal_case{"_a\n", "", "_a\n"},
        // The quoted form: its graphic characters run from ' ' to '~' and
        // on from 128; DEL is none.
        literal_case{"' '\n", "' '", "\n"}, literal_case{"'~'\n", "'~'", "\n"},
        literal_case{"'\x1f'\n", "'", "\x1f'\n"}, literal_case{"'\x7f'\n", "'", "\x7f'\n"},
        literal_case{"'\x80'\n", "'\x80'", "\n"}, literal_case{"'\xff'x\n", "'\xff'", "x\n"},
        literal_case{"'ab'\n", "'a", "b'\n"}, literal_case{"'\n", "'", "\n"}));

// The buffer is emptied before each literal, so a shorter literal keeps nothing of a longer
// one read before it.
TEST_F(enum_literal, EachReadStartsWithAnEmptyBuffer) {
  use_input("watermelon\n'x'\nkiwi\n");
  value_buffer<10> buf;
  for (const char* expected : {"WATERMELON", "'x'", "KIWI"}) {
    get_enum_lit(buf);
    EXPECT_EQ(std::string(buf.buf.data(), buf.fill), expected);
  }
}

TEST(latin1, Classes) {
  for (int c = 0; c < 256; ++c) {
    const bool letter =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    EXPECT_EQ(is_letter(c), letter) << c;
  }
}

// Small letters a to z, 224 to 246 and 248 to 254 fold to their capitals; every other byte,
// 247 (division sign) and 255 (y with diaeresis, no Latin-1 capital) among them, stays.
TEST(latin1, Folding) {
  struct fold_case {
    int byte;
    int folded;
  };
  constexpr fold_case cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'`', '`'}, {'{', '{'}, {192, 192}, {223, 223},
      {224, 192}, {246, 214}, {247, 247}, {248, 216}, {254, 222}, {255, 255}, {0, 0},
  };
  for (const fold_case c : cases) {
    EXPECT_EQ(fold_to_capital(c.byte), c.folded) << c.byte;
  }
}

}  // namespace
}  // namespace saladorium
