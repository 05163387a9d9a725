// The conversation. It reads nothing after its second answer and never echoes an answer.
#include "dialogue/saladorium.h"

#include <cstdint>

#include "console/errors.h"
#include "console/number_reader.h"
#include "console/output.h"
#include "salad/fruit.h"
#include "salad/josephus.h"
#include "salad/ring.h"

namespace saladorium {

namespace {

// Greets, explains, builds the ring in `clist` and lists it.
void write_opening(linkedlist& clist, const fruit_io& settings) {
  put_line("WELCOME TO THE SALADORIUM");
  new_line();
  put_line(" This program uses the Josephus problem to");
  put_line(" pick the order in which fruits are added to");
  put_line(" a fruit salad.");
  new_line();
  createfruitlist(clist);
  put_line(" A circular list of fruits was created.");
  put_line(" The fruits in the list are:");
  printlist(clist, settings);
}

// Asks for the first fruit of the salad and reads it. Raises what the fruit reader raises.
fruit ask_startfruit() {
  new_line();
  put_line("What is the first fruit you want to add to the salad");
  put(" (i.e. remove from the CLIST?): ");
  fruit startfruit{};
  get(startfruit);
  new_line();
  return startfruit;
}

// Asks for the counting interval and reads it. Raises what the number reader raises, and
// constraint_error for a whole number outside 1 to 999.
number ask_interval() {
  put_line("Give me a number in the range 1 to 999 that tells");
  put_line(" me how far along the CLIST to go to find the subsequent");
  put(" fruit to add to the salad: ");
  std::int32_t answer = 0;
  get(answer);
  if (answer < number_first || answer > number_last) {
    throw constraint_error("interval outside 1 to 999");
  }
  new_line();
  return answer;
}

// The guarded part of the conversation, from the greeting to the closing line. Returns
// false if an answer was invalid.
bool converse(linkedlist& clist, const fruit_io& settings) {
  try {
    write_opening(clist, settings);
    const fruit startfruit = ask_startfruit();
    const number interval = ask_interval();
    josephusremoval(clist, startfruit, interval, settings);
    new_line();
    put_line("This program terminated normally.");
    return true;
  } catch (const data_error&) {
    return false;
  } catch (const constraint_error&) {
    return false;
  }
}

}  // namespace

void saladorium() {
  const fruit_io settings{.default_width = 0, .default_setting = type_set::upper_case};
  linkedlist clist;
  try {
    if (!converse(clist, settings)) put_line(" Invalid Input - program terminated.");
  } catch (...) {
    disposefruitlist(clist);
    throw;
  }
  disposefruitlist(clist);
}

}  // namespace saladorium
