// The confinement of a Linux process: stray descriptors closed, no new privileges, then a
// system-call filter that lets a conversation read standard input, write and close the
// outputs, take and give back memory, abort as the C library does, and end. The filter is
// written by hand from each architecture's numbers in the kernel's headers: it needs no library
// (the shipped program is static), and every rule can be read below.
//
// A call outside the filter, with this architecture's numbers or another's, raises SIGSYS,
// which catch_faults turns into the program's report. Where the kernel or the environment
// refuses the filter (qemu-user does, and so may a container), the process runs on as it was:
// the confinement is a protection, not a condition of running.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/futex.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csignal>
#include <cstddef>
#include <cstdint>

#include "platform/confinement.h"
#include "platform/platform.h"

namespace saladorium::platform {

namespace {

// The architecture whose numbers the filter holds, as the kernel names it. The build takes this
// file for these ten architectures only.
#if defined(__x86_64__) && defined(__LP64__)
constexpr std::uint32_t own_architecture = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr std::uint32_t own_architecture = AUDIT_ARCH_I386;
#elif defined(__aarch64__)
constexpr std::uint32_t own_architecture = AUDIT_ARCH_AARCH64;
#elif defined(__arm__) && defined(__ARMEL__)
constexpr std::uint32_t own_architecture = AUDIT_ARCH_ARM;
#elif defined(__mips__) && defined(__MIPSEL__) && _MIPS_SIM == _ABI64
constexpr std::uint32_t own_architecture = AUDIT_ARCH_MIPSEL64;
#elif defined(__mips__) && defined(__MIPSEL__) && _MIPS_SIM == _ABIO32
constexpr std::uint32_t own_architecture = AUDIT_ARCH_MIPSEL;
#elif defined(__powerpc64__) && defined(__LITTLE_ENDIAN__)
constexpr std::uint32_t own_architecture = AUDIT_ARCH_PPC64LE;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr std::uint32_t own_architecture = AUDIT_ARCH_RISCV64;
#elif defined(__s390x__)
constexpr std::uint32_t own_architecture = AUDIT_ARCH_S390X;
#else
#error "no system-call filter for this architecture: configure with -DSALADORIUM_CONFINE=OFF"
#endif

// s390x passes mmap's arguments in a record in memory, which a filter cannot read: there mmap
// is let through unchecked, and only the closing of stray descriptors keeps it off files.
#if defined(__s390x__)
constexpr bool mmap_arguments_readable = false;
#else
constexpr bool mmap_arguments_readable = true;
#endif

// What a condition asks of one argument's low 32 bits (the kernel reads descriptors, flags,
// protections and signals as 32-bit values, so the high half changes nothing).
enum class test {
  at_most,
  at_least,
  equal,
  any_of_bits,
  none_of_bits,
  this_process,  // equal to the confined process's id, known only when the filter is made
};

struct condition {
  unsigned argument;
  test kind;
  std::uint32_t value;
};

// A call that the filter lets through when all its conditions hold (at most three). A call may
// have several rules: the first whose conditions hold lets it through.
struct rule {
  long number;
  unsigned conditions;
  std::array<condition, 3> tests;
};

constexpr rule any(long number) {
  return {number, 0, {}};
}
constexpr rule with(long number, condition first) {
  return {number, 1, {first, {}, {}}};
}
constexpr rule with(long number, condition first, condition second) {
  return {number, 2, {first, second, {}}};
}
constexpr rule with(long number, condition first, condition second, condition third) {
  return {number, 3, {first, second, third}};
}

constexpr condition on_input{0, test::equal, 0};
constexpr condition on_output_or_error{0, test::at_least, 1};
constexpr condition up_to_error{0, test::at_most, 2};
constexpr condition on_error{0, test::equal, 2};
// Memory that can be read and written, never executed; PROT_NONE is allowed (guard pages).
constexpr condition readable_writable{2, test::none_of_bits,
                                      ~std::uint32_t{PROT_READ | PROT_WRITE}};
constexpr condition anonymous{3, test::any_of_bits, MAP_ANONYMOUS};
constexpr condition not_shared{3, test::none_of_bits, MAP_SHARED};

// Every call that a confined run makes, with the variants of the ten architectures' C
// libraries. Input: read, and lseek to give unread input back to a file at exit (its buffer is
// set before confining, so the first read asks nothing else). Outputs: write and close; writev
// on standard error, with which the C library reports a fatal error. Memory: the allocator's
// anonymous private memory, never executable; its advice (DONTNEED to give memory back,
// HUGEPAGE where a tunable asks for it); mremap without a fixed address; getrandom, with which
// it keys its caches when its first allocation comes after set-up (as with libc++). The first
// error raised: the unwinder's once-only set-up wakes its waiters. abort: the signal mask,
// the process's own ids, and SIGABRT sent to itself only. The end: exit_group, and sigreturn
// should a signal handler ever return.
constexpr std::array rules{
    with(SYS_read, on_input),
    with(SYS_write, on_output_or_error, up_to_error),
    with(SYS_writev, on_error),
    with(SYS_close, up_to_error),
#ifdef SYS_lseek
    with(SYS_lseek, on_input),
#endif
#ifdef SYS__llseek
    with(SYS__llseek, on_input),
#endif
    any(SYS_brk),
#ifdef SYS_mmap2
    with(SYS_mmap2, readable_writable, anonymous, not_shared),
#else
    mmap_arguments_readable ? with(SYS_mmap, readable_writable, anonymous, not_shared)
                            : any(SYS_mmap),
#endif
    with(SYS_mprotect, readable_writable),
    any(SYS_munmap),
    with(SYS_mremap, {3, test::none_of_bits, MREMAP_FIXED}),
    with(SYS_madvise, {2, test::equal, MADV_DONTNEED}),
    with(SYS_madvise, {2, test::equal, MADV_HUGEPAGE}),
#ifdef SYS_getrandom
    any(SYS_getrandom),
#endif
    with(SYS_futex, {1, test::equal, FUTEX_WAKE_PRIVATE}),
    any(SYS_rt_sigprocmask),
    any(SYS_getpid),
    any(SYS_gettid),
    with(SYS_tgkill, {0, test::this_process, 0}, {2, test::equal, SIGABRT}),
    any(SYS_exit_group),
    any(SYS_exit),
    any(SYS_rt_sigreturn),
#ifdef SYS_sigreturn
    any(SYS_sigreturn),
#endif
};

// Where the low 32 bits of argument `index` stand in the record that the filter reads.
constexpr std::uint32_t low_half_of(unsigned index) {
  const std::size_t at = offsetof(seccomp_data, args) + index * sizeof(std::uint64_t);
  return static_cast<std::uint32_t>(at + (std::endian::native == std::endian::big ? 4 : 0));
}

constexpr sock_filter statement(std::uint16_t code, std::uint32_t k) {
  return {code, 0, 0, k};
}
constexpr sock_filter jump(std::uint16_t code, std::uint32_t k, std::uint8_t if_true,
                           std::uint8_t if_false) {
  return {code, if_true, if_false, k};
}

// Each rule is two instructions, two per condition, and the allowing return: load the call's
// number and go on to the next rule unless it is this rule's; load and test each argument,
// going on to the next rule when a test fails; allow.
constexpr std::size_t filter_size() {
  std::size_t size = 4;  // the architecture's check, and the refusal at the end
  for (const rule& r : rules) {
    size += 3 + 2 * r.conditions;
  }
  return size;
}

using filter = std::array<sock_filter, filter_size()>;

constexpr std::uint32_t refuse = SECCOMP_RET_TRAP;
constexpr std::uint32_t allow = SECCOMP_RET_ALLOW;

// Adds the test of `c` at `at`, jumping `to_next` instructions on when it fails.
constexpr void add_test(filter& f, std::size_t& at, const condition& c, std::uint32_t process,
                        std::uint8_t to_next) {
  constexpr std::uint16_t jump_code = BPF_JMP | BPF_K;
  f[at++] = statement(BPF_LD | BPF_W | BPF_ABS, low_half_of(c.argument));
  switch (c.kind) {
    case test::at_most:
      f[at++] = jump(jump_code | BPF_JGT, c.value, to_next, 0);
      break;
    case test::at_least:
      f[at++] = jump(jump_code | BPF_JGE, c.value, 0, to_next);
      break;
    case test::equal:
      f[at++] = jump(jump_code | BPF_JEQ, c.value, 0, to_next);
      break;
    case test::any_of_bits:
      f[at++] = jump(jump_code | BPF_JSET, c.value, 0, to_next);
      break;
    case test::none_of_bits:
      f[at++] = jump(jump_code | BPF_JSET, c.value, to_next, 0);
      break;
    case test::this_process:
      f[at++] = jump(jump_code | BPF_JEQ, process, 0, to_next);
      break;
  }
}

// The whole filter for the process `process`: each rule's call is allowed when its conditions
// hold; anything else is refused, a call with another architecture's numbers first (x86_64's
// x32 calls carry x86_64's architecture but numbers from 2^30 on, which no rule holds).
constexpr filter make_filter(std::uint32_t process) {
  filter f{};
  std::size_t at = 0;
  f[at++] = statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
  f[at++] = jump(BPF_JMP | BPF_JEQ | BPF_K, own_architecture, 1, 0);
  f[at++] = statement(BPF_RET | BPF_K, refuse);
  for (const rule& r : rules) {
    const auto length = static_cast<std::uint8_t>(2 * r.conditions);
    f[at++] = statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    f[at++] = jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(r.number), 0,
                   static_cast<std::uint8_t>(length + 1));
    for (unsigned i = 0; i < r.conditions; ++i) {
      add_test(f, at, r.tests[i], process, static_cast<std::uint8_t>(length - 2 * i - 1));
    }
    f[at++] = statement(BPF_RET | BPF_K, allow);
  }
  f[at++] = statement(BPF_RET | BPF_K, refuse);
  return f;
}

// Closes every descriptor above standard error, so that none a launcher left open can be
// mapped or read once confined. Fallback where the kernel lacks close_range (before 5.9): each
// descriptor up to the open-file limit, at most 65,536; any above that stays open, but no
// allowed call can reach it.
void close_stray_descriptors() {
  if (close_range(3, ~0U, 0) == 0) return;
  constexpr rlim_t bound = 65536;
  rlimit limit{};
  const rlim_t end =
      getrlimit(RLIMIT_NOFILE, &limit) == 0 ? std::min(limit.rlim_cur, bound) : bound;
  for (rlim_t fd = 3; fd < end; ++fd) {
    close(static_cast<int>(fd));
  }
}

}  // namespace

bool confine() {
  close_stray_descriptors();
  filter instructions = make_filter(static_cast<std::uint32_t>(getpid()));
  sock_fprog program{};
  program.len = static_cast<unsigned short>(instructions.size());
  program.filter = instructions.data();
  // Without no-new-privileges an unprivileged process may not install a filter; with it, no
  // program that this one could start would gain privileges either.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

std::uint32_t filter_architecture() {
  return own_architecture;
}

}  // namespace saladorium::platform
