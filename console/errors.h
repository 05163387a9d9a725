// The console's own error kinds, raised by its readers and its output, with the location text
// that the input and output layers give as their message.
#ifndef SALADORIUM_CONSOLE_ERRORS_H_
#define SALADORIUM_CONSOLE_ERRORS_H_

#include "platform/errors.h"

namespace saladorium {

// The input ended while a reader was still looking for a value.
struct end_error : error {
  explicit end_error(const char* where) : error("SALADORIUM.CONSOLE.END_ERROR", where) {}
};
// The text read is not an acceptable value of the kind asked for.
struct data_error : error {
  explicit data_error(const char* why = "") : error("SALADORIUM.CONSOLE.DATA_ERROR", why) {}
};
// The platform refused a read, a put-back or a write.
struct device_error : error {
  explicit device_error(const char* where) : error("SALADORIUM.CONSOLE.DEVICE_ERROR", where) {}
};

}  // namespace saladorium

// The source file's base name. A compiler without __FILE_NAME__ (GCC before 12) is given each
// source file's name by the build, as SALADORIUM_SOURCE_NAME; a file that has neither cannot
// use SALADORIUM_HERE.
#if defined(__FILE_NAME__)
#define SALADORIUM_FILE_BASE_NAME __FILE_NAME__
#elif defined(SALADORIUM_SOURCE_NAME)
#define SALADORIUM_FILE_BASE_NAME SALADORIUM_SOURCE_NAME
#endif

// The location text of the statement that uses it: the source file's base name, a colon and
// the line number, as one string literal (so raising an error never builds a string).
#define SALADORIUM_STRINGIFY_(x) #x
#define SALADORIUM_STRINGIFY(x) SALADORIUM_STRINGIFY_(x)
#define SALADORIUM_HERE SALADORIUM_FILE_BASE_NAME ":" SALADORIUM_STRINGIFY(__LINE__)

#endif  // SALADORIUM_CONSOLE_ERRORS_H_
