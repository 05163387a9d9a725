// The fruit catalogue and its writer.
#include "salad/fruit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/output.h"
#include "support/console_test.h"

namespace saladorium {
namespace {

using fruit_writer = testing::console_test;

constexpr fruit_io system_settings{.default_width = 0, .default_setting = type_set::upper_case};

TEST_F(fruit_writer, BareInCapitals) {
  // The cast makes each position a fruit, so the expected text also fixes the order of the
  // enumerators. The bars would show any padding that width 0 let through.
  for (std::size_t position = 0; position < fruit_count; ++position) {
    put(static_cast<fruit>(position), system_settings);
    put("|");
  }
  EXPECT_EQ(output(),
            "BANANA|CHERRY|APPLE|MANGO|STRAWBERRY|ORANGE|RASPBERRY|BLUEBERRY|BLACKBERRY|"
            "STARFRUIT|PINEAPPLE|PEAR|PLUM|PEACH|APRICOT|CRANBERRY|MULBERRY|COCONUT|KIWI|"
            "WATERMELON|GRAPES|HONEYDEW|CANTALOUPE|LEMON|LIME|PAPAYA|DATE|");
}

TEST(catalogue, Distinct185Characters) {
  // A name given twice would make the set smaller than the catalogue.
  std::set<std::string_view> distinct(fruit_names.begin(), fruit_names.end());
  std::size_t total = 0;
  std::size_t longest = 0;
  for (const std::string_view name : fruit_names) {
    total += name.size();
    longest = std::max(longest, name.size());
  }
  EXPECT_EQ(distinct.size(), fruit_count);
  EXPECT_EQ(total, 185U);
  EXPECT_EQ(longest, longest_fruit_name);
  EXPECT_EQ(name_of(fruit::date), "DATE");
  // Positions count from 0, so the last of the 27 fruits is 26.
  EXPECT_EQ(static_cast<int>(fruit::date), 26);
}

TEST_F(fruit_writer, WidthPadsNeverCuts) {
  // The width is a minimum: KIWI in 7 gets three spaces after it, WATERMELON in 3 is written
  // whole, KIWI in 4 fits exactly, and PEAR in 255 gets 251 spaces.
  put(fruit::kiwi, 7, type_set::upper_case);
  put("|");
  put(fruit::watermelon, 3, type_set::upper_case);
  put("|");
  put(fruit::kiwi, 4, type_set::upper_case);
  put("|");
  put(fruit::pear, 255, type_set::upper_case);
  EXPECT_EQ(output(), "KIWI   |WATERMELON|KIWI|PEAR" + std::string(251, ' '));
}

// The longest name and a short one: the small letters are made of the name alone.
TEST_F(fruit_writer, LowerCaseSetting) {
  // Width 12 leaves two spaces after the ten letters of cantaloupe and eight after kiwi.
  constexpr fruit_io lower{.default_width = 12, .default_setting = type_set::lower_case};
  put(fruit::cantaloupe, lower);
  put("|");
  put(fruit::kiwi, lower);
  put("|");
  EXPECT_EQ(output(), "cantaloupe  |kiwi        |");
}

}  // namespace
}  // namespace saladorium
