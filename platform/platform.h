// What the program asks of its platform, in one place: byte streams for the standard files,
// the kind of file behind standard input, the text mode that turns line ends into the
// platform's own, and processor-fault notification. Each platform has its own file
// (posix.cpp, windows.cpp) and the build takes one; nothing else in the program asks the
// platform directly. Everything here is async-signal-safe where it says so and nothing raises:
// the callers decide what a failure means.
#ifndef SALADORIUM_PLATFORM_PLATFORM_H_
#define SALADORIUM_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdio>

namespace saladorium::platform {

// Puts the three standard streams in text mode: on a platform whose line end is CR LF, a CR LF
// pair read arrives as one LF and each LF written goes out as CR LF. Elsewhere it does nothing.
void use_text_mode();

// Whether `stream` is a regular disk file (false for a console, a pipe, or a stream whose kind
// cannot be asked).
bool is_regular_file(std::FILE* stream);

// The next byte of `stream` (0 to 255), or EOF at its end or on a read error.
int read_byte(std::FILE* stream);

// Whether `stream` reported a read error (as distinct from its end).
bool read_failed(std::FILE* stream);

// Forgets that `stream` ended, so that the next read asks the platform again.
void forget_end(std::FILE* stream);

// Writes `size` bytes at `data` on `stream`; returns how many it took.
std::size_t write_bytes(std::FILE* stream, const char* data, std::size_t size);

// The processor faults that the platform notifies.
enum class fault_kind {
  invalid_memory,       // an access to memory that is not there, a stack overflow among them
  bus,                  // memory that could not be brought in
  arithmetic,           // an integer division by zero and the like
  illegal_instruction,  // an instruction the processor refuses
};

// Makes every processor fault call on_processor_fault, with enough stack left to write a
// report even when the fault is a stack overflow.
void catch_faults();

// Defined by the program, not by the platform: ends the run after a processor fault of `kind`.
// It runs on a stack of its own, may use only the async-signal-safe calls of this header
// (write_now, end_now), and does not return.
[[noreturn]] void on_processor_fault(fault_kind kind);

// The two standard outputs, as write_now names them.
enum class standard_stream { output, error };

// Writes `size` bytes at `data` straight to the platform's `stream`, past any buffer, with the
// line ends that text mode would give. A refused write is not reported. Async-signal-safe.
void write_now(standard_stream stream, const char* data, std::size_t size);

// Ends the process at once with `status`, flushing nothing. Async-signal-safe.
[[noreturn]] void end_now(int status);

}  // namespace saladorium::platform

#endif  // SALADORIUM_PLATFORM_PLATFORM_H_
