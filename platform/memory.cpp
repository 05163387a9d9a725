// The memory side of platform/platform.h.
#include "platform/memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace saladorium {

namespace testing {

// Plays the platform's calls against one global record, `memory`, instead of the system. A test
// plants input and failures in it, the code under test reads and writes through the platform
// functions, and the test then inspects what was recorded. Calls are numbered by counters kept in
// the same record, so a reset belongs before each scenario, ahead of any planting.
memory_platform memory;

void reset_memory_platform() {
  memory = memory_platform{};
}

// Rewinds the input only: `reads` and `put_backs` run on, so a planted call number still counts
// calls made before this one.
void script_input(std::vector<std::string> pieces, bool regular_file) {
  // At least one piece must exist, as read_byte indexes `input_pieces` without checking for an
  // empty list.
  memory.input_pieces = pieces.empty() ? std::vector<std::string>{""} : std::move(pieces);
  memory.input_is_regular_file = regular_file;
  memory.piece = 0;
  memory.offset = 0;
  memory.pushed_back.reset();
}

std::string unread_input() {
  std::string rest;
  if (memory.pushed_back) rest.push_back(static_cast<char>(*memory.pushed_back));
  for (std::size_t piece = memory.piece; piece < memory.input_pieces.size(); ++piece) {
    rest += memory.input_pieces[piece].substr(piece == memory.piece ? memory.offset : 0);
  }
  return rest;
}

const std::string& written_on(platform::standard_stream stream) {
  return memory.written[static_cast<std::size_t>(stream)];
}

}  // namespace testing

namespace platform {

using testing::memory;

bool set_up_standard_streams() {
  return !memory.refuses_set_up;
}

bool is_regular_file(standard_stream stream) {
  return stream == standard_stream::input && memory.input_is_regular_file;
}

namespace {

// Makes the planted refusal's reason the one that last_system_error gives.
void note_refusal() {
  memory.last_reason = memory.refusal_reason;
}

}  // namespace

int read_byte(standard_stream stream) {
  // The count rises for every read of standard input, ends and put-back bytes included, and a
  // failing read consumes nothing: the byte comes with the next call.
  if (stream != standard_stream::input || memory.reads++ == memory.failing_read) {
    note_refusal();
    return read_failure;
  }
  if (memory.pushed_back) {
    const int c = *memory.pushed_back;
    memory.pushed_back.reset();
    return c;
  }
  const std::string& piece = memory.input_pieces[memory.piece];
  // Without the cast, a byte of 255 could come out as -1, which is end_of_stream.
  if (memory.offset < piece.size()) return static_cast<unsigned char>(piece[memory.offset++]);
  // The end of a piece is met once; the next piece, if any, follows it.
  if (memory.piece + 1 < memory.input_pieces.size()) {
    // Pieces "a" and "b" thus read as a, end, b, end, and then end on every further call.
    ++memory.piece;
    memory.offset = 0;
  }
  return end_of_stream;
}

bool put_back(standard_stream stream, int byte) {
  if (stream != standard_stream::input || memory.put_backs++ == memory.failing_put_back ||
      memory.pushed_back) {
    note_refusal();
    return false;
  }
  memory.pushed_back = byte;
  return true;
}

bool write_bytes(standard_stream stream, const char* data, std::size_t size) {
  if (stream == standard_stream::input) return false;
  // The number of sizes recorded so far is this write's number, so compare before the push.
  const bool fails = memory.write_sizes.size() == memory.failing_write.at;
  memory.write_sizes.push_back(size);
  // With `taken` 3, a failing write of 5 bytes keeps 3; one of 2 bytes keeps both and still fails.
  const std::size_t taken = fails ? std::min(size, memory.failing_write.taken) : size;
  memory.written[static_cast<std::size_t>(stream)].append(data, taken);
  if (fails) note_refusal();
  return !fails;
}

bool close_output(standard_stream stream) {
  if (stream == standard_stream::input) return false;
  // Recorded before the refusal is decided, so a refused close is listed too.
  memory.closed.push_back(stream);
  const bool refuses = memory.refuses_close[static_cast<std::size_t>(stream)];
  if (refuses) note_refusal();
  return !refuses;
}

int last_system_error() {
  return memory.last_reason;
}

bool catch_faults(fault_handler handler) {
  memory.fault_handler = handler;
  return !memory.refuses_fault_stack;
}

bool confine() {
  if (memory.refuses_confinement) return false;
  memory.confined =
      testing::memory_platform::confinement{memory.reads, memory.fault_handler != nullptr};
  return true;
}

void write_now(standard_stream stream, const char* data, std::size_t size) {
  memory.written[static_cast<std::size_t>(stream)].append(data, size);
}

// Ends the test's process with `status`, first copying what went to standard error onto the
// process's own, so that a death test sees the report.
void end_now(int status) {
  const std::string& error = memory.written[static_cast<std::size_t>(standard_stream::error)];
  std::fwrite(error.data(), 1, error.size(), stderr);
  // _Exit need not flush C streams, so the copy is flushed here.
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace platform
}  // namespace saladorium
