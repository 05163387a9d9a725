// The confinement where the build has none: POSIX systems other than Linux, and builds whose
// tools make calls of their own at run time (the sanitizers' runtimes), configured with
// SALADORIUM_CONFINE off.
#include "platform/confinement.h"
#include "platform/platform.h"

namespace saladorium::platform {

bool confine() {
  return false;
}

// No filter of ours: a refused call can only come from a filter that the launcher installed,
// and its architecture is always named.
std::uint32_t filter_architecture() {
  return 0;
}

}  // namespace saladorium::platform
