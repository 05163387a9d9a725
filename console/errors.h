// The error record that every layer raises: the three program-wide kinds, the console's own
// kinds, and SALADORIUM_HERE, the location that input and output errors carry as their
// message. The console is the lowest layer that raises; the platform only returns failures.
// Each error is raised where it is found, with the full name that the report shows and a
// static message, and writes nothing. Only the dialogue (invalid answers) and the frame
// (everything else) handle errors.
#ifndef SALADORIUM_CONSOLE_ERRORS_H_
#define SALADORIUM_CONSOLE_ERRORS_H_

namespace saladorium {

// The record of every error kind: its name, what went wrong or where, and for a refused system
// call its error number (errno), 0 otherwise. The report does not show the number; a debugger
// and the tests read it.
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
// The platform refused a read, put-back, write or close, with error number `system_number`.
struct device_error : error {
  device_error(const char* where, int system_number)
      : error("SALADORIUM.CONSOLE.DEVICE_ERROR", where, system_number) {}
};

}  // namespace saladorium

// The source file's base name: __FILE_NAME__, or SALADORIUM_SOURCE_NAME from the build for
// compilers without it (GCC before 12). A file with neither cannot use SALADORIUM_HERE.
#if defined(__FILE_NAME__)
#define SALADORIUM_FILE_BASE_NAME __FILE_NAME__
#elif defined(SALADORIUM_SOURCE_NAME)
#define SALADORIUM_FILE_BASE_NAME SALADORIUM_SOURCE_NAME
#endif

// "file.cpp:LINE" of the statement that uses it, as one string literal, so that raising an
// error never builds a string.
#define SALADORIUM_STRINGIFY_(x) #x
#define SALADORIUM_STRINGIFY(x) SALADORIUM_STRINGIFY_(x)
#define SALADORIUM_HERE SALADORIUM_FILE_BASE_NAME ":" SALADORIUM_STRINGIFY(__LINE__)

#endif  // SALADORIUM_CONSOLE_ERRORS_H_
