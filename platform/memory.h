// The platform's fourth side, in memory, for the unit tests of the layers above it, the fuzz
// targets and the microbenchmarks; the program never links it. Standard input is a script of
// bytes, and every byte written on an output is kept. Each way in which a real platform can
// fail is planted here by number, with the system's error number that goes with it: a read, a
// write (refused whole, or after part of it went out), a put-back, a close, the alternate
// stack of catch_faults, the confinement. It implements every call of platform/platform.h, so
// a test program that links it takes nothing from the real platform's library.
#ifndef SALADORIUM_PLATFORM_MEMORY_H_
#define SALADORIUM_PLATFORM_MEMORY_H_

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace saladorium::testing {

// What a test's standard input stands for: a regular disk file, or anything else (a pipe).
enum class input_kind { regular_file, pipe };

// No call of that kind fails.
inline constexpr std::size_t never = std::numeric_limits<std::size_t>::max();

// A planted write failure: the write numbered `at` (0 for the first write of the run, on
// either output) fails, after its first `taken` bytes went out.
struct write_failure {
  std::size_t at = never;
  std::size_t taken = 0;
};

// What the memory platform was told to do, and what the program did with it.
struct memory_platform {
  // Standard input: each piece is followed by one end of input, as at a terminal where the
  // end-of-input key was pressed; the end after the last piece stays.
  std::vector<std::string> input_pieces = {""};
  bool input_is_regular_file = false;
  std::size_t failing_read = never;      // read_byte call (counted from 0) that fails
  std::size_t failing_put_back = never;  // put_back call (counted from 0) that is refused
  write_failure failing_write = {};
  std::array<bool, 3> refuses_close = {};  // by standard_stream
  bool refuses_set_up = false;
  bool refuses_fault_stack = false;
  bool refuses_confinement = false;
  int refusal_reason = 5;  // the system's number that each refusal gives (EIO on Linux)
  int last_reason = 0;     // what last_system_error answers

  // Where reading stands, and the byte put back.
  std::size_t piece = 0;
  std::size_t offset = 0;
  std::optional<int> pushed_back = {};
  std::size_t reads = 0;
  std::size_t put_backs = 0;

  // Every byte that went out on each stream, the size of each write asked for in order (on
  // either output), which outputs were closed, and in what order.
  std::array<std::string, 3> written = {};
  std::vector<std::size_t> write_sizes = {};
  std::vector<platform::standard_stream> closed = {};
  // The handler that catch_faults was given, kept also when the stack was refused.
  platform::fault_handler fault_handler = nullptr;
  // When the process was confined: the reads made before, and whether faults were caught by
  // then; nothing if it was not.
  struct confinement {
    std::size_t reads;
    bool faults_caught;
  };
  std::optional<confinement> confined = {};
};

// The one memory platform that the calls of platform/platform.h use.
extern memory_platform memory;

// Starts the memory platform afresh: empty input, nothing written, nothing planted.
void reset_memory_platform();

// Makes `pieces` the whole of standard input, from its start, each piece followed by an end.
void script_input(std::vector<std::string> pieces, bool regular_file = false);

// What is left to read on standard input, the byte put back first; the end between pieces is
// not shown.
std::string unread_input();

// What went out on `stream`.
const std::string& written_on(platform::standard_stream stream);

}  // namespace saladorium::testing

#endif  // SALADORIUM_PLATFORM_MEMORY_H_
