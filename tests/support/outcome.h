// Names what one read from standard_input gave, so that a table of cases can state the
// expected outcome as text: the value as a test writes it, "data_error" or "end_error".
#ifndef SALADORIUM_TESTS_SUPPORT_OUTCOME_H_
#define SALADORIUM_TESTS_SUPPORT_OUTCOME_H_

#include <string>

#include "console/errors.h"

namespace saladorium::testing {

// Reads one value of type T with `get` and returns `written(value)`, or the error's kind.
template <typename T, typename Writer>
std::string outcome_of_get(Writer written) {
  try {
    T value{};
    get(value);
    return written(value);
  } catch (const data_error&) {
    return "data_error";
  } catch (const end_error&) {
    return "end_error";
  }
}

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_OUTCOME_H_
