// The program frame, over the console and the platform.
#include "frame/frame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "console/errors.h"
#include "console/input.h"
#include "console/output.h"
#include "platform/platform.h"

namespace saladorium {

namespace {

// Appends as much of `text` as fits to the report in `out`.
void append(char* out, std::size_t size, std::size_t& length, std::string_view text) {
  const std::size_t room = size - std::min(size, length);
  const std::size_t count = std::min(room, text.size());
  std::memcpy(out + length, text.data(), count);
  length += count;
}

// The error that a processor fault of `kind` becomes.
error fault_error(platform::fault_kind kind) {
  switch (kind) {
    case platform::fault_kind::arithmetic:
      return constraint_error("arithmetic fault");
    case platform::fault_kind::illegal_instruction:
      return program_error("illegal instruction");
    case platform::fault_kind::bus:
      return storage_error("bus error");
    case platform::fault_kind::invalid_memory:
      return storage_error("stack overflow or invalid memory access");
    case platform::fault_kind::forbidden_call:
      return program_error("forbidden system call");
  }
  return program_error();
}

// Appends `value` to the report in `out`, in `base` (10 or 16, lower-case digits). Written
// by hand: std::to_chars brings tables that would grow the web page's program for a report
// that only a confined build can give. long long holds both a call's number and an
// architecture's on every target, where long is 32 bits wide on some.
void append_number(char* out, std::size_t size, std::size_t& length, long long value,
                   unsigned base) {
  if (value < 0) append(out, size, length, "-");
  unsigned long long rest = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                      : static_cast<unsigned long long>(value);
  std::array<char, 24> digits{};
  std::size_t first = digits.size();
  do {
    digits[--first] = "0123456789abcdef"[rest % base];
    rest /= base;
  } while (rest != 0);
  append(out, size, length, {digits.data() + first, digits.size() - first});
}

// Writes a forbidden call's report message into `out`: the call's number, and its architecture
// (hexadecimal, as in the kernel's headers) when it is not the build's own.
void describe_forbidden_call(std::array<char, 64>& out, const platform::fault& what) {
  const std::size_t room = out.size() - 1;  // the last byte stays the terminating NUL
  std::size_t length = 0;
  append(out.data(), room, length, "forbidden system call ");
  append_number(out.data(), room, length, what.call, 10);
  if (what.architecture != 0) {
    append(out.data(), room, length, " of architecture 0x");
    append_number(out.data(), room, length, what.architecture, 16);
  }
}

// Ends the run after a fault as after an unhandled error, with async-signal-safe calls only: a
// line end if standard output's line is open, the report, status 1. Failed writes are ignored:
// nowhere to report them.
[[noreturn]] void end_after_fault(const platform::fault& what) {
  if (standard_output.line_open != 0) {
    platform::write_now(platform::standard_stream::output, "\n", 1);
  }
  error failure = fault_error(what.kind);
  std::array<char, 64> message{};
  if (what.kind == platform::fault_kind::forbidden_call) {
    describe_forbidden_call(message, what);
    failure.message = message.data();
  }
  std::array<char, 256> text{};
  const std::size_t length =
      compose_report(text.data(), text.size(), failure.name, failure.message);
  platform::write_now(platform::standard_stream::error, text.data(), length);
  platform::end_now(1);
}

// Binds the standard files to the platform's streams in text mode, unbuffered. Raises
// device_error if a stream refuses.
void set_up_standard_files() {
  using platform::standard_stream;
  const bool set_up = platform::set_up_standard_streams();
  standard_error = output_file{standard_stream::error, 1};
  standard_output = output_file{standard_stream::output, 1};
  standard_input = input_file{platform::is_regular_file(standard_stream::input)};
  if (!set_up) throw device_error(SALADORIUM_HERE, platform::last_system_error());
}

// Closes the platform's standard output, so that a write error reported only at close (a full
// quota, a network file system) is not lost. Raises device_error if refused.
void close_platform_output() {
  if (!platform::close_output(platform::standard_stream::output)) {
    throw device_error(SALADORIUM_HERE, platform::last_system_error());
  }
}

// Closes the standard files and standard output after `failure`, then reports it. A failure
// to close is dropped: the first failure is what went wrong.
int end_with_report(const error& failure) {
  try {
    close_standard_files();
  } catch (const error&) {
  }
  static_cast<void>(platform::close_output(platform::standard_stream::output));
  report(standard_error.stream, failure);
  return 1;
}

// Sets up, converses and closes; returns the exit status.
int converse_and_close(conversation converse) {
  try {
    set_up_standard_files();
    // From here the conversation needs only its standard files and memory. If confinement
    // fails, the run goes on unconfined.
    static_cast<void>(platform::confine());
    converse();
  } catch (const error& failure) {
    return end_with_report(failure);
  } catch (const std::bad_alloc&) {
    return end_with_report(storage_error("heap exhausted"));
  } catch (...) {
    return end_with_report(program_error());
  }
  try {
    close_standard_files();
    close_platform_output();
  } catch (const error& failure) {
    report(standard_error.stream, failure);
    return 1;
  }
  return 0;
}

}  // namespace

std::size_t compose_report(char* out, std::size_t size, const char* name, const char* message) {
  std::size_t length = 0;
  append(out, size, length, "\nraised ");
  append(out, size, length, name);
  if (message != nullptr && message[0] != '\0') {
    append(out, size, length, " : ");
    append(out, size, length, message);
  }
  append(out, size, length, "\n");
  return length;
}

void report(platform::standard_stream stream, const error& failure) {
  std::array<char, 256> text{};
  const std::size_t length =
      compose_report(text.data(), text.size(), failure.name, failure.message);
  static_cast<void>(platform::write_bytes(stream, text.data(), length));
}

void close_standard_files() {
  terminate_line(standard_error);
  terminate_line(standard_output);
}

int run_program(conversation converse) {
  // If faults cannot be caught the run goes on; a fault then ends it the platform's way.
  static_cast<void>(platform::catch_faults(end_after_fault));
  const int status = converse_and_close(converse);
  // Closed last, after any report on it; a failure has nowhere left to go.
  static_cast<void>(platform::close_output(platform::standard_stream::error));
  return status;
}

}  // namespace saladorium
