// The confinement of a Linux process: no new privileges, then a system-call filter that lets a
// conversation read standard input, write and close the outputs, take and give back memory
// and end, and nothing else. The filter is written here by hand, from each architecture's own
// system-call numbers in the kernel's headers, rather than built with a filter library: it is
// small, it needs no library on any architecture (the shipped program is static), and every
// rule can be read below.
//
// A call outside the filter raises SIGSYS, which catch_faults turns into the program's report;
// a call made with another architecture's numbers (another ABI of the same processor) ends the
// process at once, as its numbers would mean other calls. Where the kernel or the environment
// refuses the filter (qemu-user refuses it, and so may a container), the process runs on as it
// was: being confined is a protection, not a condition of running.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/futex.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <termios.h>  // TCGETS is sized by the C library's struct termios on some architectures

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace saladorium::platform {

namespace {

// The architecture whose numbers the filter holds, as the kernel names it to a filter. The
// build takes this file for these ten architectures only.
#if defined(__x86_64__) && defined(__LP64__)
constexpr std::uint32_t filter_architecture = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr std::uint32_t filter_architecture = AUDIT_ARCH_I386;
#elif defined(__aarch64__)
constexpr std::uint32_t filter_architecture = AUDIT_ARCH_AARCH64;
#elif defined(__arm__) && defined(__ARMEL__)
constexpr std::uint32_t filter_architecture = AUDIT_ARCH_ARM;
#elif defined(__mips__) && defined(__MIPSEL__) && _MIPS_SIM == _ABI64
constexpr std::uint32_t filter_architecture = AUDIT_ARCH_MIPSEL64;
#elif defined(__mips__) && defined(__MIPSEL__) && _MIPS_SIM == _ABIO32
constexpr std::uint32_t filter_architecture = AUDIT_ARCH_MIPSEL;
#elif defined(__powerpc64__) && defined(__LITTLE_ENDIAN__)
constexpr std::uint32_t filter_architecture = AUDIT_ARCH_PPC64LE;
#elif defined(__riscv) && __riscv_xlen == 64
constexpr std::uint32_t filter_architecture = AUDIT_ARCH_RISCV64;
#elif defined(__s390x__)
constexpr std::uint32_t filter_architecture = AUDIT_ARCH_S390X;
#else
#error "no system-call filter for this architecture: configure with -DSALADORIUM_CONFINE=OFF"
#endif

// s390x passes mmap's arguments in a record in memory, which a filter cannot read.
#if defined(__s390x__)
constexpr bool mmap_arguments_readable = false;
#else
constexpr bool mmap_arguments_readable = true;
#endif

// What a rule asks of one argument's low 32 bits (the kernel reads descriptors, requests and
// protections as 32-bit values, so the high half of a 64-bit register changes nothing).
enum class test { at_most, at_least, equal, none_of_bits };

struct condition {
  unsigned argument;
  test kind;
  std::uint32_t value;
};

// A system call that the filter lets through when all its conditions hold (at most two). A
// call may have several rules: the first whose conditions hold lets it through.
struct rule {
  long number;
  unsigned conditions;
  std::array<condition, 2> tests;
};

constexpr rule any(long number) {
  return {number, 0, {}};
}
constexpr rule with(long number, condition first) {
  return {number, 1, {first, {}}};
}
constexpr rule with(long number, condition first, condition second) {
  return {number, 2, {first, second}};
}

constexpr condition on_input{0, test::equal, 0};
constexpr condition up_to_error{0, test::at_most, 2};
constexpr condition not_executable{2, test::none_of_bits, PROT_EXEC};

// Every call that a run makes once it is confined, with the variants that the ten
// architectures' C libraries use for it. Reading: standard input's first read asks its kind
// (an fstat variant, and for a terminal the TCGETS of isatty) to size its buffer, and the
// exit gives unread input back to a file with lseek. Writing and closing: standard output and
// standard error. Memory: what the C library's allocator asks for, never executable, and the
// random bytes with which it keys its caches when its first allocation comes after set-up (as
// with libc++, which allocates nothing before). The first error raised: the unwinder's
// once-only set-up wakes its waiters, of which a process of one thread has none. Ending:
// exit_group, and sigreturn should a signal handler ever return.
constexpr std::array rules{
    with(SYS_read, on_input),
    with(SYS_write, {0, test::at_least, 1}, up_to_error),
    with(SYS_close, up_to_error),
#ifdef SYS_fstat
    with(SYS_fstat, on_input),
#endif
#ifdef SYS_fstat64
    with(SYS_fstat64, on_input),
#endif
#ifdef SYS_newfstatat
    with(SYS_newfstatat, on_input),
#endif
#ifdef SYS_fstatat64
    with(SYS_fstatat64, on_input),
#endif
#ifdef SYS_statx
    with(SYS_statx, on_input),
#endif
    with(SYS_ioctl, on_input, {1, test::equal, TCGETS}),
#ifdef SYS_lseek
    with(SYS_lseek, on_input),
#endif
#ifdef SYS__llseek
    with(SYS__llseek, on_input),
#endif
    any(SYS_brk),
#ifdef SYS_mmap2
    with(SYS_mmap2, not_executable),
#else
    mmap_arguments_readable ? with(SYS_mmap, not_executable) : any(SYS_mmap),
#endif
    with(SYS_mprotect, not_executable),
    any(SYS_munmap),
    any(SYS_mremap),
    any(SYS_madvise),
#ifdef SYS_getrandom
    any(SYS_getrandom),
#endif
    with(SYS_futex, {1, test::equal, FUTEX_WAKE_PRIVATE}),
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

// Each rule, as three instructions and two for each condition: load the call's number; if it
// is not this rule's, go on to the next rule; load and test each argument, going on to the
// next rule when a test fails; allow.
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
constexpr void add_test(filter& f, std::size_t& at, const condition& c, std::uint8_t to_next) {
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
    case test::none_of_bits:
      f[at++] = jump(jump_code | BPF_JSET, c.value, to_next, 0);
      break;
  }
}

// The whole filter: a call made with another architecture's numbers ends the process; each
// rule's call is allowed when its conditions hold; everything else is refused (x86_64's x32
// calls carry x86_64's architecture, but numbers from 2^30 on, which no rule holds).
constexpr filter make_filter() {
  filter f{};
  std::size_t at = 0;
  f[at++] = statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
  f[at++] = jump(BPF_JMP | BPF_JEQ | BPF_K, filter_architecture, 1, 0);
  f[at++] = statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS);
  for (const rule& r : rules) {
    const auto length = static_cast<std::uint8_t>(2 * r.conditions);
    f[at++] = statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    f[at++] = jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(r.number), 0,
                   static_cast<std::uint8_t>(length + 1));
    for (unsigned i = 0; i < r.conditions; ++i) {
      add_test(f, at, r.tests[i], static_cast<std::uint8_t>(length - 2 * i - 1));
    }
    f[at++] = statement(BPF_RET | BPF_K, allow);
  }
  f[at++] = statement(BPF_RET | BPF_K, refuse);
  return f;
}

}  // namespace

bool confine() {
  filter instructions = make_filter();
  sock_fprog program{};
  program.len = static_cast<unsigned short>(instructions.size());
  program.filter = instructions.data();
  // Without no-new-privileges an unprivileged process may not install a filter; with it, no
  // program that this one could start would gain privileges either.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

}  // namespace saladorium::platform
