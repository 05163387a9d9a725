// What the program asks of its platform, in one place: the standard streams set up for a
// console program, byte reads with one byte of put-back, whole writes, the closing of the
// outputs, the kind of file behind standard input, processor-fault notification, and the
// confinement of the process to what a conversation needs. The streams are named by this
// header's own enumeration. Each platform has its own file (posix.cpp, windows.cpp, web.cpp;
// the first two share descriptor_output.cpp) and the build takes one, with the confinement
// of its system (linux_confinement.cpp, windows_confinement.cpp, or no_confinement.cpp where
// there is none); the tests have an in-memory one. Nothing else in the program calls the platform
// or its C library's stream functions. Nothing here raises: each call says how it fails, and
// the callers decide what a failure means.
#ifndef SALADORIUM_PLATFORM_PLATFORM_H_
#define SALADORIUM_PLATFORM_PLATFORM_H_

#include <csignal>
#include <cstddef>
#include <cstdint>

namespace saladorium::platform {

// The platform's three standard streams.
enum class standard_stream { input, output, error };

// Puts the standard streams in text mode (on a platform whose line end is CR LF, a CR LF pair
// read arrives as one LF and each LF written goes out as CR LF; elsewhere nothing changes).
// Writes are never buffered by the program's side; standard input gets its buffer here, so
// that its first read asks the system nothing but the read. Returns false if an open stream
// refused.
[[nodiscard]] bool set_up_standard_streams();

// Whether `stream` is a regular disk file (false for a console, a pipe, or a stream whose kind
// cannot be asked).
bool is_regular_file(standard_stream stream);

// What read_byte gives when it has no byte.
inline constexpr int end_of_stream = -1;
inline constexpr int read_failure = -2;

// The next byte of `stream` (0 to 255), end_of_stream at its end, or read_failure if the
// platform refused the read (or `stream` is no input). The end is not remembered: the next
// call asks the platform again, as a console needs after its end-of-input key.
int read_byte(standard_stream stream);

// Puts `byte` (0 to 255) back on `stream`, so that the next read_byte returns it. Returns false
// if the stream refused it.
[[nodiscard]] bool put_back(standard_stream stream, int byte);

// Writes the `size` bytes at `data` on `stream` at once, whole, past any buffer. Returns false
// if the platform refused any part of them; some may have gone out before it did.
[[nodiscard]] bool write_bytes(standard_stream stream, const char* data, std::size_t size);

// Closes the output `stream` for the rest of the process, so that an error that the system
// reports only at close reaches the program. Returns false if the system refused the close.
[[nodiscard]] bool close_output(standard_stream stream);

// The system's own number for why the last of the calls above that failed was refused (errno,
// which the C runtime sets on Windows too), or 0 where the platform has none. Asked right after
// the failure, before any other call.
int last_system_error();

// A flag that a fault handler may read: written by the program, read asynchronously.
using signal_flag = volatile std::sig_atomic_t;

// The processor faults that the platform notifies.
enum class fault_kind {
  invalid_memory,       // an access to memory that is not there, a stack overflow among them
  bus,                  // memory that could not be brought in, or a misaligned access
  arithmetic,           // an integer division by zero and the like
  illegal_instruction,  // an instruction the processor refuses, its trap instruction among them
  forbidden_call,       // a system call that the confinement does not allow
};

// A fault as the platform tells it. For a forbidden call, `call` is the call's number and
// `architecture` is 0, or the kernel's name of another architecture (an AUDIT_ARCH value) when
// the call was made with that architecture's numbers.
struct fault {
  fault_kind kind;
  long call = -1;
  std::uint32_t architecture = 0;
};

// What the program does about a fault. It must not return, and may call only the
// async-signal-safe calls of this header (write_now, end_now) and read signal_flags.
using fault_handler = void (*)(const fault& what);

// Makes every processor fault call `handler`, with stack left to write a report even when the
// fault is a stack overflow. On POSIX the handler runs as a signal handler on an alternate
// stack of 64 KiB that this call sets aside; on Windows it runs in the unhandled-exception
// filter on the faulting thread's stack, of which 64 KiB are guaranteed to be left after an
// overflow; in a web page it runs after the trap has ended the WebAssembly call, on the stack
// started afresh. On POSIX the handled signals are also unblocked, so that a mask inherited
// from a launcher cannot turn a fault into a silent death. Called once, before anything can
// fault. Returns false if any of that could
// not be set up; the program then still runs. Where only the stack was refused, every fault
// but a stack overflow still calls `handler`; a fault that finds no handler ends the process
// as the platform ends a faulting process (a signal's status on POSIX, the system's own report
// on Windows), without the program's report.
[[nodiscard]] bool catch_faults(fault_handler handler);

// Confines the process for the rest of its run to what a conversation needs: reading standard
// input, writing and closing the outputs, memory, and its end. On Linux it first closes every
// descriptor above standard error; any other call then reaches the handler of catch_faults as
// fault_kind::forbidden_call. On Windows the process gives up dynamic code, extension points
// and remote or low-integrity images. Called once, after set_up_standard_streams,
// is_regular_file and catch_faults. Returns false where the system refused it: the process
// then runs on as before.
bool confine();

// Writes `size` bytes at `data` straight to the platform's output `stream`, with the line ends
// that text mode would give. A refused write is not reported. Async-signal-safe.
void write_now(standard_stream stream, const char* data, std::size_t size);

// Ends the process at once with `status`, flushing nothing. Async-signal-safe.
[[noreturn]] void end_now(int status);

}  // namespace saladorium::platform

#endif  // SALADORIUM_PLATFORM_PLATFORM_H_
