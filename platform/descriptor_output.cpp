// Whole writes and checked closes on the descriptors of the standard outputs, for the POSIX
// and the Windows platform alike.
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
