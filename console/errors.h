// The error record that every layer raises, the three kinds that belong to the whole program
// rather than to one layer, and the console's own kinds, with the location text that the input
// and output layers give as their message. The console is the lowest layer that raises; the
// platform below it only says how a call failed. Each error is raised where its condition is
// detected and carries its full name, as the report of an unhandled error shows it, and a
// message (a static text, possibly empty). Only the dialogue (invalid answers) and the frame
// (everything else) handle errors; nothing is written where one is raised.
#ifndef SALADORIUM_CONSOLE_ERRORS_H_
#define SALADORIUM_CONSOLE_ERRORS_H_

namespace saladorium {

// The common record of every error kind: which kind, what went wrong or where, and, for a
// call that the system refused, the system's own number for why (errno, or Windows' error
// code), which the report does not show but a debugger and the tests can read; 0 otherwise.
struct error {
  constexpr error(const char* kind_name, const char* why, int system_number = 0)
      : name(kind_name), message(why), system_error(system_number) {}
  const char* name;
  const char* message;
  int system_error;
};

// A value outside its permitted range.
struct constraint_error : error {
  explicit constraint_error(const char* why = "") : error("CONSTRAINT_ERROR", why) {}
};
// No memory left.
struct storage_error : error {
  explicit storage_error(const char* why = "") : error("STORAGE_ERROR", why) {}
};
// A failure of another kind, such as some processor faults.
struct program_error : error {
  explicit program_error(const char* why = "") : error("PROGRAM_ERROR", why) {}
};

// The input ended while a reader was still looking for a value.
struct end_error : error {
  explicit end_error(const char* where) : error("SALADORIUM.CONSOLE.END_ERROR", where) {}
};
// The text read is not an acceptable value of the kind asked for.
struct data_error : error {
  explicit data_error(const char* why = "") : error("SALADORIUM.CONSOLE.DATA_ERROR", why) {}
};
// The platform refused a read, a put-back, a write or a close, for the system's reason
// `system_number`.
struct device_error : error {
  device_error(const char* where, int system_number)
      : error("SALADORIUM.CONSOLE.DEVICE_ERROR", where, system_number) {}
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
