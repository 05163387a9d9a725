// The error record that every layer raises, and the three kinds that belong to the whole
// program rather than to one layer: what a value outside its range, an exhausted heap and a
// failure of another kind (a processor fault among them) become. Each error is raised where its
// condition is detected and carries its full name, as the report of an unhandled error shows
// it, and a message (a static text, possibly empty). Only the dialogue (invalid answers) and
// the frame (everything else) handle errors; nothing is written where one is raised.
#ifndef SALADORIUM_PLATFORM_ERRORS_H_
#define SALADORIUM_PLATFORM_ERRORS_H_

namespace saladorium {

// The common record of every error kind: which kind, and what went wrong or where.
struct error {
  constexpr error(const char* kind_name, const char* why) : name(kind_name), message(why) {}
  const char* name;
  const char* message;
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

}  // namespace saladorium

#endif  // SALADORIUM_PLATFORM_ERRORS_H_
