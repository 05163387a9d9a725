// The confinement of a Linux process: stray descriptors closed, the allocator set up, no new
// privileges, then a system-call filter, for every thread, that lets a conversation read
// standard input, write and close the outputs, take and give back memory, abort as the C
// library does, and end. The filter is
// written by hand from each architecture's numbers in the kernel's headers: it needs no library
// (the shipped program is static), and every rule can be read below.
//
// A call outside the filter, with this architecture's numbers or another's, raises SIGSYS,
// which catch_faults turns into the program's report. Where the kernel or the environment
// refuses the filter (qemu-user does, and so may a container), the process runs on as it was:
// the confinement is a protection, not a condition of running.
#include <dirent.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/futex.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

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

// What a condition asks of one argument. The kernel reads descriptors, flags, protections and
// signals as 32-bit values, so the test is made on the low half; the high half must be zero, as
// any C library passes these values, so that no other reading of the same argument can pass.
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
// The allocator's mappings: private, anonymous, and without reserve for an arena's heap. Any
// other flag (shared, fixed, huge pages, growing down, populated) is refused.
constexpr condition allocator_flags{3, test::none_of_bits,
                                    ~std::uint32_t{MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE}};

// Every call that a confined run makes, with the variants of the ten architectures' C
// libraries, one rule a line with what needs it. doc/confinement.md's table lists the same
// calls (tools/check-docs holds the two together).
constexpr std::array rules{
    with(SYS_read, on_input),                          // the answers
    with(SYS_write, on_output_or_error, up_to_error),  // the conversation, the reports
    with(SYS_writev, on_error),                        // the C library's fatal messages
    with(SYS_close, up_to_error),                      // closing the outputs at the end
#ifdef SYS_lseek
    with(SYS_lseek, on_input),  // unread input given back to a file at exit
#endif
#ifdef SYS__llseek
    with(SYS__llseek, on_input),  // the same, on 32-bit targets
#endif
    any(SYS_brk),  // the allocator's heap
#ifdef SYS_mmap2
    with(SYS_mmap2, readable_writable, anonymous, allocator_flags),  // the allocator
#else
    mmap_arguments_readable ? with(SYS_mmap, readable_writable, anonymous, allocator_flags)
                            : any(SYS_mmap),  // the allocator
#endif
    with(SYS_mprotect, readable_writable),                  // the allocator growing an arena
    any(SYS_munmap),                                        // the allocator giving memory back
    with(SYS_mremap, {3, test::equal, MREMAP_MAYMOVE}),     // realloc of a large block
    with(SYS_madvise, {2, test::equal, MADV_DONTNEED}),     // the allocator giving memory back
    with(SYS_madvise, {2, test::equal, MADV_HUGEPAGE}),     // the allocator's huge-page tunable
    with(SYS_futex, {1, test::equal, FUTEX_WAKE_PRIVATE}),  // the unwinder's once-only set-up
    any(SYS_rt_sigprocmask),                                // abort
    with(SYS_rt_sigaction, {0, test::equal, SIGABRT}),      // abort, where SIGABRT was caught
    any(SYS_getpid),                                        // abort
    any(SYS_gettid),                                        // abort
    with(SYS_tgkill, {0, test::this_process, 0}, {2, test::equal, SIGABRT}),  // abort
    any(SYS_exit_group),                                                      // the end
    any(SYS_exit),                                                            // the end
    any(SYS_rt_sigreturn),  // the end of a signal handler that returns
#ifdef SYS_sigreturn
    any(SYS_sigreturn),  // the same, on 32-bit targets
#endif
};

// The rules in the order of their calls' numbers, rules of one call in the order above, so
// that the filter can tell a call's block by ranges first.
constexpr std::array<rule, rules.size()> by_number() {
  std::array<rule, rules.size()> sorted = rules;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    for (std::size_t j = i; j > 0 && sorted[j - 1].number > sorted[j].number; --j) {
      std::swap(sorted[j - 1], sorted[j]);
    }
  }
  return sorted;
}

constexpr std::array<rule, rules.size()> sorted_rules = by_number();

// The first rule of the filter's second block: calls numbered from here on are looked for
// there, the rest in the first. Where a call has several rules, they stay in one block.
constexpr std::size_t second_block() {
  std::size_t at = sorted_rules.size() / 2;
  while (at > 0 && sorted_rules[at - 1].number == sorted_rules[at].number) {
    --at;
  }
  return at;
}

// Where the low or high 32 bits of argument `index` stand in the record that the filter reads.
constexpr std::uint32_t half_of(unsigned index, bool high) {
  const std::size_t at = offsetof(seccomp_data, args) + index * sizeof(std::uint64_t);
  const bool first = (std::endian::native == std::endian::big) == high;
  return static_cast<std::uint32_t>(at + (first ? 0 : 4));
}

constexpr sock_filter statement(std::uint16_t code, std::uint32_t k) {
  return {code, 0, 0, k};
}
constexpr sock_filter jump(std::uint16_t code, std::uint32_t k, std::uint8_t if_true,
                           std::uint8_t if_false) {
  return {code, if_true, if_false, k};
}

// A rule's instructions: the test of the call's number (after loading it again where the rule
// before loaded an argument), four per condition (the high half, then the low), and the
// allowing return.
constexpr std::size_t rule_size(const rule& r, bool number_loaded) {
  return (number_loaded ? 0 : 1) + 1 + 4 * r.conditions + 1;
}

// The instructions of the rules from `first` to `last` (excluded), and their block's refusal.
constexpr std::size_t block_size(std::size_t first, std::size_t last) {
  std::size_t size = 1;
  for (std::size_t i = first; i < last; ++i) {
    size += rule_size(sorted_rules[i], i == first || sorted_rules[i - 1].conditions == 0);
  }
  return size;
}

// The architecture's check and its refusal, the number's load, the range tests and the
// refusal of numbers above every rule's; then the two blocks.
constexpr std::size_t head_size = 6;
constexpr std::size_t filter_size() {
  return head_size + block_size(0, second_block()) +
         block_size(second_block(), sorted_rules.size());
}

using filter = std::array<sock_filter, filter_size()>;

constexpr std::uint32_t refuse = SECCOMP_RET_TRAP;
constexpr std::uint32_t allow = SECCOMP_RET_ALLOW;

// A jump's distance, which classic BPF holds in 8 bits; a filter that needs more is not made.
constexpr std::uint8_t distance(std::size_t instructions) {
  if (instructions > 255) throw "a jump too far for classic BPF";
  return static_cast<std::uint8_t>(instructions);
}

// Adds the test of `c` at `at`, jumping `to_next` instructions on from its end when it fails.
constexpr void add_test(filter& f, std::size_t& at, const condition& c, std::uint32_t process,
                        std::size_t to_next) {
  constexpr std::uint16_t jump_code = BPF_JMP | BPF_K;
  f[at++] = statement(BPF_LD | BPF_W | BPF_ABS, half_of(c.argument, true));
  f[at++] = jump(jump_code | BPF_JEQ, 0, 0, distance(to_next + 2));
  f[at++] = statement(BPF_LD | BPF_W | BPF_ABS, half_of(c.argument, false));
  const std::uint8_t next = distance(to_next);
  switch (c.kind) {
    case test::at_most:
      f[at++] = jump(jump_code | BPF_JGT, c.value, next, 0);
      break;
    case test::at_least:
      f[at++] = jump(jump_code | BPF_JGE, c.value, 0, next);
      break;
    case test::equal:
      f[at++] = jump(jump_code | BPF_JEQ, c.value, 0, next);
      break;
    case test::any_of_bits:
      f[at++] = jump(jump_code | BPF_JSET, c.value, 0, next);
      break;
    case test::none_of_bits:
      f[at++] = jump(jump_code | BPF_JSET, c.value, next, 0);
      break;
    case test::this_process:
      f[at++] = jump(jump_code | BPF_JEQ, process, 0, next);
      break;
  }
}

// Adds the rules from `first` to `last` (excluded) at `at`, each going on to the next when its
// number or a condition fails, then the block's refusal.
constexpr void add_block(filter& f, std::size_t& at, std::size_t first, std::size_t last,
                         std::uint32_t process) {
  for (std::size_t i = first; i < last; ++i) {
    const rule& r = sorted_rules[i];
    if (i != first && sorted_rules[i - 1].conditions != 0) {
      f[at++] = statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    }
    const std::size_t length = 4 * r.conditions;
    f[at++] = jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(r.number), 0,
                   distance(length + 1));
    for (unsigned c = 0; c < r.conditions; ++c) {
      add_test(f, at, r.tests[c], process, length - 4 * c - 4 + 1);
    }
    f[at++] = statement(BPF_RET | BPF_K, allow);
  }
  f[at++] = statement(BPF_RET | BPF_K, refuse);
}

// The whole filter for the process `process`: each rule's call is allowed when its conditions
// hold; anything else is refused, a call with another architecture's numbers first (x86_64's
// x32 calls carry x86_64's architecture but numbers from 2^30 on, above every rule's). Most
// numbers are refused by the range test, and the rest are looked for in half the rules: the
// kernel runs the filter over every number when it installs it, so the path is its cost.
constexpr filter make_filter(std::uint32_t process) {
  filter f{};
  std::size_t at = 0;
  const std::size_t middle = second_block();
  const auto highest = static_cast<std::uint32_t>(sorted_rules.back().number);
  f[at++] = statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
  f[at++] = jump(BPF_JMP | BPF_JEQ | BPF_K, own_architecture, 1, 0);
  f[at++] = statement(BPF_RET | BPF_K, refuse);
  f[at++] = statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
  f[at++] = jump(BPF_JMP | BPF_JGT | BPF_K, highest, distance(block_size(0, middle)), 0);
  f[at++] = jump(BPF_JMP | BPF_JGE | BPF_K, static_cast<std::uint32_t>(sorted_rules[middle].number),
                 distance(block_size(0, middle)), 0);
  add_block(f, at, 0, middle, process);
  add_block(f, at, middle, sorted_rules.size(), process);
  return f;
}

// Built once at compile time for a process id of 0, so that a filter too long for its jumps
// is a build error rather than a run's.
[[maybe_unused]] constexpr filter checked_filter = make_filter(0);

// Closes descriptor `fd`. Linux frees the descriptor even when close reports an error (EINTR,
// or EIO from a late write), so its result says nothing about what is left open; whether
// `fd` was open at all is all it tells, which only the hard limit's walk needs.
bool closed_if_open(int fd) {
  return close(fd) == 0 || errno != EBADF;
}

// Whether `name`, an entry of /proc/self/fd, is a descriptor above standard error; its
// number in `fd`.
bool stray_number(const char* name, int& fd) {
  long number = 0;
  for (const char* digit = name; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9' || number > 1'000'000'000) return false;
    number = number * 10 + (*digit - '0');
  }
  fd = static_cast<int>(number);
  return name[0] != '\0' && fd > 2;
}

// Closes every descriptor that /proc/self/fd lists above standard error, but the listing's own.
// Returns false if the list could not be read to its end.
bool close_listed_descriptors() {
  DIR* listing = opendir("/proc/self/fd");
  if (listing == nullptr) return false;
  const int own = dirfd(listing);
  errno = 0;
  int fd = 0;
  while (const dirent* entry = readdir(listing)) {
    if (stray_number(entry->d_name, fd) && fd != own) static_cast<void>(closed_if_open(fd));
  }
  const bool complete = errno == 0;
  // Its descriptor is freed whatever closedir answers.
  static_cast<void>(closedir(listing));
  return complete;
}

// Closes each descriptor above standard error below the hard open-file limit (or below 2^20,
// the kernel's default ceiling, where there is none): a descriptor may stand above the soft
// limit, opened before a launcher lowered it.
void close_up_to_hard_limit() {
  constexpr rlim_t ceiling = rlim_t{1} << 20;
  rlimit limit{};
  const bool known = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_max != RLIM_INFINITY;
  const rlim_t end = known ? std::min(limit.rlim_max, ceiling) : ceiling;
  for (rlim_t fd = 3; fd < end; ++fd) {
    static_cast<void>(closed_if_open(static_cast<int>(fd)));
  }
}

// Closes every descriptor above standard error, so that none a launcher left open can be
// mapped or read once confined: with close_range, or where the kernel lacks it (before 5.9)
// or a launcher refuses it, each that /proc/self/fd lists, or without /proc each below the
// hard open-file limit.
void close_stray_descriptors() {
  if (close_range(3, ~0U, 0) == 0) return;
  if (!close_listed_descriptors()) close_up_to_hard_limit();
}

// Sets up what must come before the filter: the allocator's own set-up, which its first
// allocation makes (reading its tunables, and for some of them a sysfs or /proc file), and a
// personality without READ_IMPLIES_EXEC, which a launcher may pass on (`setarch -X`) and
// which would make every readable mapping from here on executable. Returns false if the
// personality cannot be read or cleared.
bool prepare() {
  // Volatile, so that the compiler keeps the pair; a failed allocation has set up the
  // allocator all the same.
  void* volatile first = std::malloc(1);
  std::free(first);
  const int persona = personality(0xffffffff);
  if (persona == -1) return false;
  if ((persona & READ_IMPLIES_EXEC) == 0) return true;
  return personality(static_cast<unsigned long>(persona) & ~unsigned{READ_IMPLIES_EXEC}) != -1;
}

// Installs `program` for every thread of the process, so that none started before (by a
// preloaded library) runs on unconfined; where the kernel lacks the seccomp call (before
// 3.17) or a launcher refuses it, for this thread alone, the process's only one as the
// program starts none.
bool install(const sock_fprog& program) {
  const long synced =
      syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program);
  if (synced == 0) return true;
  // A positive result names a thread that could not take the filter: none is installed.
  if (synced > 0) return false;
  return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

}  // namespace

bool confine() {
  close_stray_descriptors();
  const bool prepared = prepare();
  filter instructions = make_filter(static_cast<std::uint32_t>(getpid()));
  sock_fprog program{};
  program.len = static_cast<unsigned short>(instructions.size());
  program.filter = instructions.data();
  // Without no-new-privileges an unprivileged process may not install a filter; with it, no
  // program that this one could start would gain privileges either.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return install(program) && prepared;
}

std::uint32_t filter_architecture() {
  return own_architecture;
}

}  // namespace saladorium::platform
