// The seam: everything the program asks of its platform. Standard streams, byte reads with one
// byte of put-back, whole writes, closing the outputs, the kind of file on standard input,
// fault handling, and confinement. Each side implements it in its own files (posix.cpp,
// windows.cpp or web.cpp with its system's confinement file, or memory.cpp for the tests), and
// each executable links one side.
// Nothing above the platform calls the system or the C library's streams. Nothing here
// raises: each call returns how it failed and the caller decides what that means.
#ifndef SALADORIUM_PLATFORM_PLATFORM_H_
#define SALADORIUM_PLATFORM_PLATFORM_H_

#include <csignal>
#include <cstddef>
#include <cstdint>

namespace saladorium::platform {

// The platform's three standard streams.
enum class standard_stream { input, output, error };

// Puts the standard streams in text mode: where the line end is CR LF, CR LF reads as LF and
// LF writes as CR LF; elsewhere nothing changes. Writes stay unbuffered; standard input gets
// its buffer here, so its first read makes no call but the read. Returns false if an open
// stream refused.
[[nodiscard]] bool set_up_standard_streams();

// Whether `stream` is a regular disk file; false for a console, a pipe, or when unknown.
bool is_regular_file(standard_stream stream);

// What read_byte gives when it has no byte.
inline constexpr int end_of_stream = -1;
inline constexpr int read_failure = -2;

// The next byte of `stream` (0 to 255), end_of_stream, or read_failure (also for an output).
// An end is not sticky: the next call reads again, as a console needs after its end-of-input
// key.
int read_byte(standard_stream stream);

// Puts `byte` (0 to 255) back so that the next read_byte returns it. Returns false if refused.
[[nodiscard]] bool put_back(standard_stream stream, int byte);

// Writes all `size` bytes at `data` on `stream`, unbuffered. Returns false if any part was
// refused; an earlier part may have gone out.
[[nodiscard]] bool write_bytes(standard_stream stream, const char* data, std::size_t size);

// Closes the output `stream` for good, so that an error reported only at close reaches the
// caller. Returns false if the close failed.
[[nodiscard]] bool close_output(standard_stream stream);

// The system's error number (errno, on Windows too) of the last failed call above, or 0 where
// the platform has none. Valid right after the failure, before any other call.
int last_system_error();

// A flag that the program writes and a fault handler may read.
using signal_flag = volatile std::sig_atomic_t;

// The processor faults that reach the fault handler.
enum class fault_kind {
  invalid_memory,       // an access to memory that is not there, a stack overflow among them
  bus,                  // memory that could not be brought in, or a misaligned access
  arithmetic,           // an integer division by zero and the like
  illegal_instruction,  // an instruction the processor refuses, its trap instruction among them
  forbidden_call,       // a system call that the confinement does not allow
};

// A fault as the platform reports it. For a forbidden call, `call` is its number and
// `architecture` is 0, or the kernel's AUDIT_ARCH value when the call used another
// architecture's numbers.
struct fault {
  fault_kind kind;
  long call = -1;
  std::uint32_t architecture = 0;
};

// The program's fault handler. It must not return, and may only call write_now and end_now and
// read signal_flags (async-signal-safe).
using fault_handler = void (*)(const fault& what);

// Makes every processor fault call `handler`, with 64 KiB of stack left even after a stack
// overflow: a signal handler on an alternate stack (POSIX, which also unblocks the handled
// signals so an inherited mask cannot make a fault silent, and sets SIGABRT to its default so
// that the C library's fatal errors end as they do by default), the unhandled-exception filter with
// a stack guarantee (Windows), or a fresh call after the trap (web). Call once, before anything
// can fault. Returns false if any part failed, and the run goes on: without the stack only a
// stack overflow misses `handler`; a fault without a handler ends the process the platform's
// way (a signal's status on POSIX, the system's report on Windows), without our report.
[[nodiscard]] bool catch_faults(fault_handler handler);

// Confines the process for good to what a conversation needs: reading standard input, writing
// and closing the outputs, memory, and exit. On Linux it first closes every descriptor above
// 2 and sets up the allocator; any other system call, from any thread, then reaches the fault
// handler as forbidden_call. On Windows the
// process gives up dynamic code, extension points and remote or low-integrity images. Call
// once, after set-up, is_regular_file and catch_faults. Returns false if refused (the process
// then runs on unconfined) or only in part.
bool confine();

// Writes `size` bytes at `data` straight to output `stream`, with text mode's line ends,
// ignoring failure. Async-signal-safe.
void write_now(standard_stream stream, const char* data, std::size_t size);

// Ends the process at once with `status`, flushing nothing. Async-signal-safe.
[[noreturn]] void end_now(int status);

}  // namespace saladorium::platform

#endif  // SALADORIUM_PLATFORM_PLATFORM_H_
