// The confinement's own filter, made by platform/linux_confinement.cpp as the program makes it,
// and a small interpreter of the classic BPF instructions it uses, so that a test can ask what
// the filter does with any call (another architecture's among them) without installing it.
// Each executable that includes this header has the confinement's file compiled into it, and
// links no platform.
#ifndef SALADORIUM_TESTS_SUPPORT_CONFINEMENT_FILTER_H_
#define SALADORIUM_TESTS_SUPPORT_CONFINEMENT_FILTER_H_

#include <cstring>

#include "platform/linux_confinement.cpp"

namespace saladorium::testing {

using platform::own_architecture;
constexpr std::uint32_t allowed = SECCOMP_RET_ALLOW;
constexpr std::uint32_t refused = SECCOMP_RET_TRAP;
constexpr std::uint32_t malformed = 0xffff'ffff;  // an instruction the interpreter does not know

// What the filter made for process `process` returns for `call`.
inline std::uint32_t verdict(std::uint32_t process, const seccomp_data& call) {
  const platform::filter f = platform::make_filter(process);
  std::uint32_t a = 0;
  for (std::size_t at = 0; at < f.size();) {
    const sock_filter& i = f[at++];
    const auto jump_if = [&](bool holds) { at += holds ? i.jt : i.jf; };
    switch (i.code) {
      case BPF_LD | BPF_W | BPF_ABS:
        if (i.k + sizeof a > sizeof call) return malformed;
        std::memcpy(&a, reinterpret_cast<const char*>(&call) + i.k, sizeof a);
        break;
      case BPF_JMP | BPF_JEQ | BPF_K:
        jump_if(a == i.k);
        break;
      case BPF_JMP | BPF_JGT | BPF_K:
        jump_if(a > i.k);
        break;
      case BPF_JMP | BPF_JGE | BPF_K:
        jump_if(a >= i.k);
        break;
      case BPF_JMP | BPF_JSET | BPF_K:
        jump_if((a & i.k) != 0);
        break;
      case BPF_RET | BPF_K:
        return i.k;
      default:
        return malformed;
    }
  }
  return malformed;  // ran off the end, which the kernel would refuse to install
}

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_CONFINEMENT_FILTER_H_
