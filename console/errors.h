// The error kinds of the program. Each is raised where its condition is detected and carries
// a kind and a message (a static text, possibly empty). Only the dialogue (invalid answers) and
// the frame (everything else) handle them; nothing is written where an error is raised.
#ifndef SALADORIUM_CONSOLE_ERRORS_H_
#define SALADORIUM_CONSOLE_ERRORS_H_

namespace saladorium {

enum class error_kind {
  constraint_error,  // a value outside its permitted range
  storage_error,     // no memory left
  program_error,     // a failure of another kind, such as a processor fault
  end_error,         // input ended while a reader was still looking for a value
  data_error,        // the text read is not an acceptable value of the kind asked for
  device_error,      // the platform refused a read, a put-back or a write
};

// The common record of every error kind: what went wrong and where or why.
struct error {
  error_kind kind = error_kind::program_error;
  const char* message = "";
};

struct constraint_error : error {
  explicit constraint_error(const char* why = "") : error{error_kind::constraint_error, why} {}
};
struct storage_error : error {
  explicit storage_error(const char* why = "") : error{error_kind::storage_error, why} {}
};
struct program_error : error {
  explicit program_error(const char* why = "") : error{error_kind::program_error, why} {}
};
struct end_error : error {
  explicit end_error(const char* where) : error{error_kind::end_error, where} {}
};
struct data_error : error {
  explicit data_error(const char* why = "") : error{error_kind::data_error, why} {}
};
struct device_error : error {
  explicit device_error(const char* where) : error{error_kind::device_error, where} {}
};

}  // namespace saladorium

// The location text of the statement that uses it: the source file's base name, a colon and
// the line number, as one string literal (so raising an error never builds a string).
#define SALADORIUM_STRINGIFY_(x) #x
#define SALADORIUM_STRINGIFY(x) SALADORIUM_STRINGIFY_(x)
#define SALADORIUM_HERE __FILE_NAME__ ":" SALADORIUM_STRINGIFY(__LINE__)

#endif  // SALADORIUM_CONSOLE_ERRORS_H_
