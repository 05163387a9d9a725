// The conversation's texts as a user sees them in redirected output, written out by hand so
// that the tests compare the program against them rather than against its own constants.
#ifndef SALADORIUM_TESTS_SUPPORT_TRANSCRIPT_H_
#define SALADORIUM_TESTS_SUPPORT_TRANSCRIPT_H_

#include <string>
#include <string_view>

namespace saladorium::testing {

// The 35 lines that every run starts with.
inline constexpr std::string_view opening =
    "WELCOME TO THE SALADORIUM\n"
    "\n"
    " This program uses the Josephus problem to\n"
    " pick the order in which fruits are added to\n"
    " a fruit salad.\n"
    "\n"
    " A circular list of fruits was created.\n"
    " The fruits in the list are:\n"
    "BANANA\nCHERRY\nAPPLE\nMANGO\nSTRAWBERRY\nORANGE\nRASPBERRY\nBLUEBERRY\nBLACKBERRY\n"
    "STARFRUIT\nPINEAPPLE\nPEAR\nPLUM\nPEACH\nAPRICOT\nCRANBERRY\nMULBERRY\nCOCONUT\nKIWI\n"
    "WATERMELON\nGRAPES\nHONEYDEW\nCANTALOUPE\nLEMON\nLIME\nPAPAYA\nDATE\n";

// The first question, up to its prompt (no line end after the prompt).
inline constexpr std::string_view first_question =
    "\n"
    "What is the first fruit you want to add to the salad\n"
    " (i.e. remove from the CLIST?): ";

// The second question, up to its prompt.
inline constexpr std::string_view second_question =
    "Give me a number in the range 1 to 999 that tells\n"
    " me how far along the CLIST to go to find the subsequent\n"
    " fruit to add to the salad: ";

// The salad for the first fruit apple and the interval 3.
inline constexpr std::string_view apple_3_salad =
    "APPLE was added to the fruit salad.\n"
    "ORANGE was added to the fruit salad.\n"
    "BLACKBERRY was added to the fruit salad.\n"
    "PEAR was added to the fruit salad.\n"
    "APRICOT was added to the fruit salad.\n"
    "COCONUT was added to the fruit salad.\n"
    "GRAPES was added to the fruit salad.\n"
    "LEMON was added to the fruit salad.\n"
    "DATE was added to the fruit salad.\n"
    "MANGO was added to the fruit salad.\n"
    "BLUEBERRY was added to the fruit salad.\n"
    "PLUM was added to the fruit salad.\n"
    "MULBERRY was added to the fruit salad.\n"
    "HONEYDEW was added to the fruit salad.\n"
    "PAPAYA was added to the fruit salad.\n"
    "STRAWBERRY was added to the fruit salad.\n"
    "PINEAPPLE was added to the fruit salad.\n"
    "KIWI was added to the fruit salad.\n"
    "LIME was added to the fruit salad.\n"
    "RASPBERRY was added to the fruit salad.\n"
    "CRANBERRY was added to the fruit salad.\n"
    "BANANA was added to the fruit salad.\n"
    "PEACH was added to the fruit salad.\n"
    "CHERRY was added to the fruit salad.\n"
    "CANTALOUPE was added to the fruit salad.\n"
    "STARFRUIT was added to the fruit salad.\n"
    "WATERMELON was the last fruit, and it was added to the fruit salad.\n";

inline constexpr std::string_view closing = "\nThis program terminated normally.\n";
inline constexpr std::string_view invalid_input = " Invalid Input - program terminated.\n";

// The whole output of a run answered with apple and 3.
inline std::string apple_3_run() {
  return std::string(opening) + std::string(first_question) + "\n" + std::string(second_question) +
         "\n" + std::string(apple_3_salad) + std::string(closing);
}

// The whole output of a run whose first answer is no fruit name.
inline std::string invalid_fruit_run() {
  return std::string(opening) + std::string(first_question) + std::string(invalid_input);
}

// The whole output of a run whose second answer is refused.
inline std::string invalid_number_run() {
  return std::string(opening) + std::string(first_question) + "\n" + std::string(second_question) +
         std::string(invalid_input);
}

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_TRANSCRIPT_H_
