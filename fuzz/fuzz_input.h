// Binds standard_input to the bytes that a fuzzer hands over, as a real in-memory stream. The
// first byte chooses the kind of input (odd: a regular disk file, where FF ends a page; even:
// a console or pipe); the rest is what the program reads.
#ifndef SALADORIUM_FUZZ_FUZZ_INPUT_H_
#define SALADORIUM_FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/input.h"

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

// Makes `input` the whole of standard_input; `text` must outlive the stream.
inline void bind_input(std::string& text, bool regular_file) {
  standard_input = input_file{fmemopen(text.data(), text.size(), "r"), regular_file};
  if (standard_input.stream == nullptr) std::abort();
}

// What standard_input has not handed out yet; closes it.
inline std::string unread_and_close() {
  std::string rest;
  for (int c = std::fgetc(standard_input.stream); c != EOF; c = std::fgetc(standard_input.stream)) {
    rest.push_back(static_cast<char>(c));
  }
  std::fclose(standard_input.stream);
  standard_input = input_file{nullptr, false};
  return rest;
}

// Stops the run when an invariant does not hold, so that the fuzzer keeps the input.
inline void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace saladorium::fuzzing

#endif  // SALADORIUM_FUZZ_FUZZ_INPUT_H_
