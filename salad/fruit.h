// The fruit catalogue: the 27 fruits in their fixed order, the one table of their written
// names, the fruit writer that every listing and announcement goes through, and the fruit
// reader that reads the first answer.
#ifndef SALADORIUM_SALAD_FRUIT_H_
#define SALADORIUM_SALAD_FRUIT_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace saladorium {

// The fruits, positions 0 to 26; this is also the order in which the ring is built.
enum class fruit : unsigned char {
  banana,
  cherry,
  apple,
  mango,
  strawberry,
  orange,
  raspberry,
  blueberry,
  blackberry,
  starfruit,
  pineapple,
  pear,
  plum,
  peach,
  apricot,
  cranberry,
  mulberry,
  coconut,
  kiwi,
  watermelon,
  grapes,
  honeydew,
  cantaloupe,
  lemon,
  lime,
  papaya,
  date,
};

inline constexpr std::size_t fruit_count = 27;

// The written name of each fruit, by position: its identifier in capital letters.
inline constexpr std::array<std::string_view, fruit_count> fruit_names = {
    "BANANA",    "CHERRY",     "APPLE",     "MANGO",     "STRAWBERRY", "ORANGE",     "RASPBERRY",
    "BLUEBERRY", "BLACKBERRY", "STARFRUIT", "PINEAPPLE", "PEAR",       "PLUM",       "PEACH",
    "APRICOT",   "CRANBERRY",  "MULBERRY",  "COCONUT",   "KIWI",       "WATERMELON", "GRAPES",
    "HONEYDEW",  "CANTALOUPE", "LEMON",     "LIME",      "PAPAYA",     "DATE",
};

// The longest written name; also the size of the fruit reader's buffer.
inline constexpr std::size_t longest_fruit_name = 10;

// The written name of `item`.
constexpr std::string_view name_of(fruit item) {
  return fruit_names[static_cast<std::size_t>(item)];
}

// The letter case that fruits are written in.
enum class type_set { lower_case, upper_case };

// The fruit writer's defaults, for callers that give no width or case. The dialogue sets
// them and passes them to everything that writes fruits.
struct fruit_io {
  unsigned char default_width;  // the least number of characters a written fruit occupies
  type_set default_setting;
};

// Writes `item`'s name on the current output in case `set`, padded with blanks to `width`;
// no line end. Raises device_error if a write is refused.
void put(fruit item, unsigned char width, type_set set);

// Writes `item` with the width and case of `settings`.
void put(fruit item, const fruit_io& settings);

// The fruit whose written name is exactly `name`, or nothing.
std::optional<fruit> lookup_fruit(std::string_view name);

// Reads one fruit name, in any letter case, into `item`. Raises data_error if the text is no
// fruit name (a word longer than any name is consumed first), end_error if the input ends
// first, device_error if a read fails.
void get(fruit& item);

}  // namespace saladorium

#endif  // SALADORIUM_SALAD_FRUIT_H_
