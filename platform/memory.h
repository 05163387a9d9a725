// The memory side of the seam, for the unit tests, the fuzz targets and the benchmarks; never
// linked into the program. Standard input is a script, every byte written is kept, and each
// failure a real side can have is planted by call number with its error number: a read, a
// write (whole or after part of it), a put-back, a close, the fault stack, the confinement.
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

// A planted write failure: write number `at` (from 0, on either output) fails after its first
// `taken` bytes went out.
struct write_failure {
  std::size_t at = never;
  std::size_t taken = 0;
};

// What the test planted, and what the program did.
struct memory_platform {
  // Standard input: each piece ends with one end of input, as at a terminal after Ctrl-D;
  // the end after the last piece stays.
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

  // The bytes written on each stream, the size of every write in order, and the outputs
  // closed, in order.
  std::array<std::string, 3> written = {};
  std::vector<std::size_t> write_sizes = {};
  std::vector<platform::standard_stream> closed = {};
  // The handler that catch_faults was given, kept also when the stack was refused.
  platform::fault_handler fault_handler = nullptr;
  // If confined: the reads made before, and whether faults were caught by then.
  struct confinement {
    std::size_t reads;
    bool faults_caught;
  };
  std::optional<confinement> confined = {};
};

// The state that the memory side's calls use.
extern memory_platform memory;

// Starts the memory platform afresh: empty input, nothing written, nothing planted.
void reset_memory_platform();

// Makes `pieces` the whole of standard input, from its start, each piece followed by an end.
void script_input(std::vector<std::string> pieces, bool regular_file = false);

// The unread input, put-back byte first, without the ends between pieces.
std::string unread_input();

// What went out on `stream`.
const std::string& written_on(platform::standard_stream stream);

}  // namespace saladorium::testing

#endif  // SALADORIUM_PLATFORM_MEMORY_H_
