// Binds standard_input to the bytes that a fuzzer hands over, on the memory platform. The
// first byte chooses the kind of input (odd: a regular disk file, where FF ends a page; even:
// a console or pipe); the rest is what the program reads.
#ifndef SALADORIUM_FUZZ_FUZZ_INPUT_H_
#define SALADORIUM_FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/input.h"
#include "console/output.h"
#include "platform/memory.h"

namespace saladorium::fuzzing {

// The input that one run reads, and whether it is read as a regular file.
struct fuzz_input {
  std::string text;
  bool regular_file;
};

inline fuzz_input split(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {"", false};
  return {std::string(reinterpret_cast<const char*>(data) + 1, size - 1), (data[0] & 1) != 0};
}

// Starts the memory platform afresh with `text` as the whole of standard_input, and binds the
// standard files to it.
inline void bind_input(const std::string& text, bool regular_file) {
  testing::reset_memory_platform();
  testing::script_input({text}, regular_file);
  standard_input = input_file{regular_file};
  standard_output = output_file{platform::standard_stream::output, 1};
}

// What standard_input has not handed out yet.
inline std::string unread() {
  return testing::unread_input();
}

// Stops the run when an invariant does not hold, so that the fuzzer keeps the input.
inline void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace saladorium::fuzzing

#endif  // SALADORIUM_FUZZ_FUZZ_INPUT_H_
