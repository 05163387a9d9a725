/* The least program with the output of a normal run (answers "apple" and 3): it reads its
   standard input to the end, then writes the conversation's exact bytes with one write per
   output operation of the conversation, as an unbuffered implementation must. */
#include <string.h>
#include <unistd.h>

/* Drains the input without looking at it, then replays a fixed conversation from tables. A name's
   position here is its index in salad, so reordering this table means renumbering that one. */
static const char* const fruits[] = {
    "BANANA",    "CHERRY",     "APPLE",     "MANGO",     "STRAWBERRY", "ORANGE",     "RASPBERRY",
    "BLUEBERRY", "BLACKBERRY", "STARFRUIT", "PINEAPPLE", "PEAR",       "PLUM",       "PEACH",
    "APRICOT",   "CRANBERRY",  "MULBERRY",  "COCONUT",   "KIWI",       "WATERMELON", "GRAPES",
    "HONEYDEW",  "CANTALOUPE", "LEMON",     "LIME",      "PAPAYA",     "DATE"};
/* Removal order from index 2 with a step of 3 over the names still left: 2, 5 and so on to 26,
   then past 0 and 1 to 3, then past 4 and 6 to 7. */
static const int salad[] = {2,  5, 8,  11, 14, 17, 20, 23, 26, 3, 7,  12, 16, 21,
                            25, 4, 10, 18, 24, 6,  15, 0,  13, 1, 22, 9,  19};

static int emit(const char* text) {
  const size_t size = strlen(text);
  /* A short write counts as a failure, the same as -1; the rest is not retried, which would add a
     write. */
  return write(1, text, size) == (ssize_t)size ? 0 : -1;
}

int main(void) {
  char buffer[4096];
  /* The end of input (0) and a read error (-1) both end the loop. */
  while (read(0, buffer, sizeof buffer) > 0) {
  }
  static const char* const opening[] = {"WELCOME TO THE SALADORIUM\n",
                                        "\n",
                                        " This program uses the Josephus problem to\n",
                                        " pick the order in which fruits are added to\n",
                                        " a fruit salad.\n",
                                        "\n",
                                        " A circular list of fruits was created.\n",
                                        " The fruits in the list are:\n"};
  /* A failed write does not stop the later ones; it shows only in the exit status. */
  int failed = 0;
  for (size_t i = 0; i < sizeof opening / sizeof *opening; ++i)
    failed |= emit(opening[i]);
  for (size_t i = 0; i < 27; ++i)
    failed |= emit(fruits[i]) | emit("\n");
  static const char* const questions[] = {
      "\n",
      "What is the first fruit you want to add to the salad\n",
      " (i.e. remove from the CLIST?): ",
      "\n",
      "Give me a number in the range 1 to 999 that tells\n",
      " me how far along the CLIST to go to find the subsequent\n",
      " fruit to add to the salad: ",
      "\n"};
  for (size_t i = 0; i < sizeof questions / sizeof *questions; ++i)
    failed |= emit(questions[i]);
  /* Stops before salad[26], which is 19 (WATERMELON), because the last fruit has its own wording. */
  for (size_t i = 0; i < 26; ++i)
    failed |= emit(fruits[salad[i]]) | emit(" was added to the fruit salad.\n");
  failed |=
      emit(fruits[salad[26]]) | emit(" was the last fruit, and it was added to the fruit salad.\n");
  failed |= emit("\n") | emit("This program terminated normally.\n");
  return failed ? 1 : 0;
}
