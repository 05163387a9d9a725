// The program frame over the C library and the platform.
#include "frame/frame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "console/input.h"
#include "console/output.h"
#include "dialogue/saladorium.h"
#include "platform/platform.h"

namespace saladorium {

namespace {

// Appends `text` to the report being laid out in `out`, as far as it fits.
void append(char* out, std::size_t size, std::size_t& length, std::string_view text) {
  const std::size_t room = size - std::min(size, length);
  const std::size_t count = std::min(room, text.size());
  std::memcpy(out + length, text.data(), count);
  length += count;
}

// The error kind and message that a processor fault becomes.
error fault_error(platform::fault_kind kind) {
  switch (kind) {
    case platform::fault_kind::arithmetic:
      return error{error_kind::constraint_error, "arithmetic fault"};
    case platform::fault_kind::illegal_instruction:
      return error{error_kind::program_error, "illegal instruction"};
    case platform::fault_kind::bus:
      return error{error_kind::storage_error, "bus error"};
    case platform::fault_kind::invalid_memory:
      break;
  }
  return error{error_kind::storage_error, "stack overflow or invalid memory access"};
}

// Binds the standard files to the platform's streams in text mode, both outputs unbuffered.
// Raises device_error if a stream refuses to be unbuffered.
void set_up_standard_files() {
  platform::use_text_mode();
  standard_error = output_file{stderr, 1};
  standard_output = output_file{stdout, 1};
  standard_input = input_file{stdin, platform::is_regular_file(stdin)};
  if (std::setvbuf(stderr, nullptr, _IONBF, 0) != 0 ||
      std::setvbuf(stdout, nullptr, _IONBF, 0) != 0) {
    throw device_error(SALADORIUM_HERE);
  }
}

// Closes the standard files after `failure` and reports it. If closing fails too, that
// failure is dropped: the first one is what went wrong.
int end_with_report(const error& failure) {
  try {
    close_standard_files();
  } catch (const error&) {
  }
  report(standard_error.stream, failure);
  return 1;
}

}  // namespace

std::string_view full_name(error_kind kind) {
  switch (kind) {
    case error_kind::constraint_error:
      return "CONSTRAINT_ERROR";
    case error_kind::storage_error:
      return "STORAGE_ERROR";
    case error_kind::program_error:
      return "PROGRAM_ERROR";
    case error_kind::end_error:
      return "SALADORIUM.CONSOLE.END_ERROR";
    case error_kind::data_error:
      return "SALADORIUM.CONSOLE.DATA_ERROR";
    case error_kind::device_error:
      return "SALADORIUM.CONSOLE.DEVICE_ERROR";
  }
  return "PROGRAM_ERROR";
}

std::size_t compose_report(char* out, std::size_t size, error_kind kind, const char* message) {
  std::size_t length = 0;
  append(out, size, length, "\nraised ");
  append(out, size, length, full_name(kind));
  if (message != nullptr && message[0] != '\0') {
    append(out, size, length, " : ");
    append(out, size, length, message);
  }
  append(out, size, length, "\n");
  return length;
}

void report(std::FILE* stream, const error& failure) {
  std::array<char, 256> text{};
  const std::size_t length =
      compose_report(text.data(), text.size(), failure.kind, failure.message);
  (void)std::fwrite(text.data(), 1, length, stream);
}

void close_standard_files() {
  terminate_line(standard_error);
  terminate_line(standard_output);
}

int run_program() {
  platform::catch_faults();
  try {
    set_up_standard_files();
    saladorium();
  } catch (const error& failure) {
    return end_with_report(failure);
  } catch (const std::bad_alloc&) {
    return end_with_report(storage_error("heap exhausted"));
  } catch (...) {
    return end_with_report(program_error());
  }
  try {
    close_standard_files();
  } catch (const error& failure) {
    report(standard_error.stream, failure);
    return 1;
  }
  return 0;
}

}  // namespace saladorium

// Ends the run after a processor fault as the frame ends it after an unhandled error, with
// async-signal-safe calls only: a line end where standard output's line is open, the report,
// status 1. Nothing is left to report a refused write to: the report goes out as far as it can.
void saladorium::platform::on_processor_fault(fault_kind kind) {
  if (standard_output.col != 1) write_now(standard_stream::output, "\n", 1);
  const error failure = fault_error(kind);
  std::array<char, 256> text{};
  const std::size_t length =
      compose_report(text.data(), text.size(), failure.kind, failure.message);
  write_now(standard_stream::error, text.data(), length);
  end_now(1);
}
