// The floor of the web page's measures: the least emscripten program that writes what the
// program writes before its first answer, in one write through the same page interface, built
// with the same flags. bench/web-compare loads the page with it beside the real program.
#include <emscripten.h>
#include <string.h>

// In JavaScript, which clang-format would take for C.
// clang-format off
EM_JS(void, page_write, (int stream, const char* data, size_t size), {
  Module.saladorium.write(stream, HEAPU8.slice(data, data + size));
});
// clang-format on

static const char opening[] =
    "WELCOME TO THE SALADORIUM\n"
    "\n"
    " This program uses the Josephus problem to\n"
    " pick the order in which fruits are added to\n"
    " a fruit salad.\n"
    "\n"
    " A circular list of fruits was created.\n"
    " The fruits in the list are:\n"
    "BANANA\n"
    "CHERRY\n"
    "APPLE\n"
    "MANGO\n"
    "STRAWBERRY\n"
    "ORANGE\n"
    "RASPBERRY\n"
    "BLUEBERRY\n"
    "BLACKBERRY\n"
    "STARFRUIT\n"
    "PINEAPPLE\n"
    "PEAR\n"
    "PLUM\n"
    "PEACH\n"
    "APRICOT\n"
    "CRANBERRY\n"
    "MULBERRY\n"
    "COCONUT\n"
    "KIWI\n"
    "WATERMELON\n"
    "GRAPES\n"
    "HONEYDEW\n"
    "CANTALOUPE\n"
    "LEMON\n"
    "LIME\n"
    "PAPAYA\n"
    "DATE\n"
    "\n"
    "What is the first fruit you want to add to the salad\n"
    " (i.e. remove from the CLIST?): ";

int main(void) {
  page_write(1, opening, strlen(opening));
  return 0;
}
