// The console input layer over the platform's byte reads.
#include "console/input.h"

#include "console/errors.h"
#include "platform/platform.h"

namespace saladorium {

// While this is false, form feeds reach the readers as ordinary characters.
input_file standard_input{false};

namespace {

constexpr int line_feed = '\n';
constexpr int form_feed = '\f';

}  // namespace

int getc() {
  const int c = platform::read_byte(platform::standard_stream::input);
  if (c == platform::read_failure) {
    throw device_error(SALADORIUM_HERE, platform::last_system_error());
  }
  return c == platform::end_of_stream ? end_of_input : c;
}

void ungetc(int c) {
  // Lets a reader put back whatever getc returned without testing for the end first.
  if (c == end_of_input) return;
  if (!platform::put_back(platform::standard_stream::input, c)) {
    throw device_error(SALADORIUM_HERE, platform::last_system_error());
  }
}

int get() {
  for (;;) {
    const int c = getc();
    if (c == end_of_input) throw end_error(SALADORIUM_HERE);
    if (c == line_feed) continue;
    if (c == form_feed && standard_input.is_regular_file) continue;
    return c;
  }
}

// Terminators between blanks go too, as get drops them: after a blank, a line feed, a tab and 7,
// the 7 is next. The put-back never receives end_of_input, since get raises first.
void load_skip() {
  int c = get();
  while (is_blank(c)) {
    c = get();
  }
  ungetc(c);
}

}  // namespace saladorium
