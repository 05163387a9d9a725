// The console input layer over a stdio stream. Bytes are read unlocked: the program has one
// thread, and the input is read a byte at a time.
#include "console/input.h"

#include <sys/stat.h>

#include "console/errors.h"

namespace saladorium {

input_file standard_input{nullptr, false};

namespace {

constexpr int line_feed = '\n';
constexpr int form_feed = '\f';

}  // namespace

bool is_regular_file(std::FILE* stream) {
  struct stat status {};
  const int fd = fileno(stream);
  return fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

int getc() {
  const int c = getc_unlocked(standard_input.stream);
  if (c != EOF) return c;
  if (ferror_unlocked(standard_input.stream) != 0) throw device_error(SALADORIUM_HERE);
  // Forget the end, so that a console can be read again after its end-of-input key.
  clearerr_unlocked(standard_input.stream);
  return end_of_input;
}

void ungetc(int c) {
  if (c == end_of_input) return;
  if (std::ungetc(c, standard_input.stream) == EOF) throw device_error(SALADORIUM_HERE);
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

void load_skip() {
  int c = get();
  while (is_blank(c)) {
    c = get();
  }
  ungetc(c);
}

}  // namespace saladorium
