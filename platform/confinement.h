// What the POSIX platform asks of the confinement the build links (linux_confinement.cpp or
// no_confinement.cpp): the architecture whose numbers its filter holds, so that a refused call
// made with another architecture's numbers is reported as such. Nothing above the platform
// includes this header.
#ifndef SALADORIUM_PLATFORM_CONFINEMENT_H_
#define SALADORIUM_PLATFORM_CONFINEMENT_H_

#include <cstdint>

namespace saladorium::platform {

// The kernel's name (an AUDIT_ARCH value) of the architecture whose numbers the filter holds,
// or 0 where the build has no filter.
std::uint32_t filter_architecture();

}  // namespace saladorium::platform

#endif  // SALADORIUM_PLATFORM_CONFINEMENT_H_
