// Whole writes and checked closes on the standard outputs' descriptors, for the POSIX and
// Windows sides.
#include "platform/descriptor_output.h"

namespace saladorium::platform {

bool write_bytes(standard_stream stream, const char* data, std::size_t size) {
  if (stream == standard_stream::input) return false;
  return write_all_on(descriptor_of(stream), data, size);
}

bool close_output(standard_stream stream) {
  if (stream == standard_stream::input) return false;
  return close_descriptor(descriptor_of(stream)) == 0;
}

}  // namespace saladorium::platform
