// The fruit name reader: which texts name a fruit, what is refused, and what each read leaves
// unread for the next one.
#include "salad/fruit.h"

#include <gtest/gtest.h>

#include <string>

#include "console/errors.h"
#include "support/console_test.h"
#include "support/outcome.h"

namespace saladorium {
namespace {

using testing::input_kind;

// The kind defaults to a regular file, so a case names one only where a pipe makes the reader
// answer differently. The unread text is part of each expectation, because the next read starts
// from it.
struct read_case {
  std::string input;
  std::string outcome;  // the fruit's written name, "data_error" or "end_error"
  std::string unread;
  input_kind kind = input_kind::regular_file;
};

// Names a case by its input in test listings.
void PrintTo(const read_case& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.input);
}

// The lambda turns the fruit read into its catalogue name, so a success and either error come back
// as one string to compare with the case's outcome.
std::string outcome_of_get() {
  return testing::outcome_of_get<fruit>([](fruit item) { return std::string(name_of(item)); });
}

class fruit_reader : public testing::console_test,
                     public ::testing::WithParamInterface<read_case> {};

TEST_P(fruit_reader, Reads) {
  // The input must be in place before the read, and unread() is asked last, since it reports what
  // that one read left.
  use_input(GetParam().input, GetParam().kind);
  EXPECT_EQ(outcome_of_get(), GetParam().outcome);
  EXPECT_EQ(unread(), GetParam().unread);
}

// Blanks, tabs, newlines and a regular file's form feed before a name are skipped, and letters of
// either case match. Reading stops at the first character that cannot continue the word: "Kiwi.\n"
// gives KIWI and leaves ".\n".
INSTANTIATE_TEST_SUITE_P(
    names, fruit_reader,
    ::testing::Values(read_case{"apple\n", "APPLE", "\n"}, read_case{"  \tApple\n", "APPLE", "\n"},
                      read_case{"\ncherry\n", "CHERRY", "\n"},
                      read_case{"APPLE pie\n", "APPLE", " pie\n"},
                      read_case{"Kiwi.\n", "KIWI", ".\n"}, read_case{"apple", "APPLE", ""},
                      read_case{"apple 3\n", "APPLE", " 3\n"},
                      read_case{"cantaloupe\n", "CANTALOUPE", "\n"},
                      read_case{"wAtErMeLoN\n", "WATERMELON", "\n"},
                      read_case{"date\r\n", "DATE", "\r\n"}, read_case{"\fpear\n", "PEAR", "\n"}));

// A wrong word is used up ("apples\n" leaves "\n"), but a start such as a digit, '-' or '\r' stays
// unread. A second underscore in a row ends the word, so "apple__pie\n" leaves "_pie\n". The form
// feed that a regular file skips is refused from a pipe. In the last case 'a' is written \x61
// because a plain a would be taken into the hex escape before it.
INSTANTIATE_TEST_SUITE_P(
    refused, fruit_reader,
    ::testing::Values(
        read_case{"appl\n", "data_error", "\n"}, read_case{"apples\n", "data_error", "\n"},
        read_case{"apple_\n", "data_error", "\n"}, read_case{"a_pple\n", "data_error", "\n"},
        read_case{"apple__pie\n", "data_error", "_pie\n"}, read_case{"date3\n", "data_error", "\n"},
        read_case{"'a'\n", "data_error", "\n"}, read_case{"'a\n", "data_error", "\n"},
        read_case{"'\n", "data_error", "\n"}, read_case{"123\n", "data_error", "123\n"},
        read_case{"-apple\n", "data_error", "-apple\n"},
        read_case{"cantaloupes\n", "data_error", "\n"}, read_case{"bananas\n", "data_error", "\n"},
        read_case{"watermelons\n", "data_error", "\n"},
        read_case{"\rapple\n", "data_error", "\rapple\n"},
        read_case{"\fpear\n", "data_error", "\fpear\n", input_kind::pipe},
        read_case{"p\xe9\x61r\n", "data_error", "\n"}));

// A word longer than every name is refused whole, however its first and last letters read.
INSTANTIATE_TEST_SUITE_P(too_long, fruit_reader,
                         ::testing::Values(read_case{"watermelonn\n", "data_error", "\n"},
                                           read_case{"strawberrrry\n", "data_error", "\n"},
                                           read_case{"cantaloupeee tail\n", "data_error",
                                                     " tail\n"}));

// Input of nothing but blank characters counts as ended, not as bad data, and is used up on the
// way.
INSTANTIATE_TEST_SUITE_P(ended, fruit_reader,
                         ::testing::Values(read_case{"", "end_error", ""},
                                           read_case{"\n  \n\t\n", "end_error", ""},
                                           read_case{"\f\n", "end_error", ""}));

TEST(fruit_lookup, EveryNameAtItsPosition) {
  for (std::size_t position = 0; position < fruit_count; ++position) {
    EXPECT_EQ(lookup_fruit(fruit_names[position]), static_cast<fruit>(position));
  }
  // No match gives an empty optional, even for a text that only adds one letter to a name.
  EXPECT_EQ(lookup_fruit(""), std::nullopt);
  EXPECT_EQ(lookup_fruit("BANANAS"), std::nullopt);
}

}  // namespace
}  // namespace saladorium
