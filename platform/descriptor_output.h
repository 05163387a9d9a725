// The output path shared by the POSIX and Windows sides: writes go straight to descriptors 1
// and 2, as the outputs are unbuffered and a stream buffer would only add work. Each side gives
// write_descriptor and close_descriptor; descriptor_output.cpp builds write_bytes and
// close_output on them. Only the platform includes this header.
#ifndef SALADORIUM_PLATFORM_DESCRIPTOR_OUTPUT_H_
#define SALADORIUM_PLATFORM_DESCRIPTOR_OUTPUT_H_

#include <cerrno>
#include <cstddef>

#include "platform/platform.h"

namespace saladorium::platform {

// The descriptor behind `stream`.
constexpr int descriptor_of(standard_stream stream) {
  switch (stream) {
    case standard_stream::input:
      return 0;
    case standard_stream::output:
      return 1;
    case standard_stream::error:
      break;
  }
  return 2;
}

// One write of at most `size` bytes at `data` on `fd`, in text mode where there is one.
// Returns how many bytes of `data` it took, or -1 with errno set. Async-signal-safe on POSIX.
std::ptrdiff_t write_descriptor(int fd, const char* data, std::size_t size);

// Closes descriptor `fd`. Returns 0, or -1 with errno set.
int close_descriptor(int fd);

// Calls `write_some(data, size)`, which behaves as write_descriptor, until all `size` bytes at
// `data` are taken: writes the rest after a short write, retries a write that a signal
// interrupted. Returns false, with errno set, when a write fails or takes nothing (EIO).
// Async-signal-safe when `write_some` is.
template <typename WriteSome>
bool write_all(WriteSome write_some, const char* data, std::size_t size) {
  while (size > 0) {
    const std::ptrdiff_t taken = write_some(data, size);
    if (taken < 0 && errno == EINTR) continue;
    if (taken == 0) errno = EIO;  // else errno is stale, maybe the EINTR of the last turn
    if (taken <= 0) return false;
    data += taken;
    size -= static_cast<std::size_t>(taken);
  }
  return true;
}

// write_all with write_descriptor on `fd`. Async-signal-safe on POSIX.
inline bool write_all_on(int fd, const char* data, std::size_t size) {
  return write_all(
      [fd](const char* rest, std::size_t count) { return write_descriptor(fd, rest, count); }, data,
      size);
}

}  // namespace saladorium::platform

#endif  // SALADORIUM_PLATFORM_DESCRIPTOR_OUTPUT_H_
