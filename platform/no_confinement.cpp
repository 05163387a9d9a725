// The confinement where the build has none: a system without a filter of ours (the POSIX
// systems other than Linux), and builds whose tools make calls of their own at run time (the
// sanitizers' runtimes), which are configured with SALADORIUM_CONFINE off.
#include "platform/platform.h"

namespace saladorium::platform {

bool confine() {
  return false;
}

}  // namespace saladorium::platform
