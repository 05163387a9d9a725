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
// that the filter can find a call's rules by comparing numbers.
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

// Where the sorted rules from `first` to `last` (excluded) divide in two halves, never between
// two rules of one call: `last` where they cannot be divided.
constexpr std::size_t split(std::size_t first, std::size_t last) {
  std::size_t down = (first + last) / 2;
  std::size_t up = down;
  while (down > first && sorted_rules[down - 1].number == sorted_rules[down].number) {
    --down;
  }
  while (up < last && sorted_rules[up - 1].number == sorted_rules[up].number) {
    ++up;
  }
  return down > first ? down : up;
}

// Whether the rules from `first` to `last` are tested in turn rather than divided again.
constexpr bool in_turn(std::size_t first, std::size_t last) {
  return last - first <= 2 || split(first, last) == last;
}

// Where the low or high 32 bits of argument `index` stand in the record that the filter reads.
constexpr std::uint32_t half_of(unsigned index, bool high) {
  const std::size_t at = offsetof(seccomp_data, args) + index * sizeof(std::uint64_t);
  const bool first = (std::endian::native == std::endian::big) == high;
  return static_cast<std::uint32_t>(at + (first ? 0 : 4));
}

constexpr std::uint32_t refuse = SECCOMP_RET_TRAP;
constexpr std::uint32_t allow = SECCOMP_RET_ALLOW;

// Where the parts of a filter stand, found by building it once without writing it: each rule's
// load of the number (where the rule before loaded an argument) and its test of the number,
// the first instruction of each search's second half (by its first rule), and the shared
// endings.
struct layout {
  std::array<std::size_t, rules.size()> reload{};
  std::array<std::size_t, rules.size()> number_test{};
  std::array<std::size_t, rules.size()> second_half{};
  std::size_t allowing = 0;
  std::size_t refusing = 0;
  std::size_t size = 0;
  std::array<std::size_t, 4> process_tests{};  // the tests of the process's id
  std::size_t process_test_count = 0;
};

// Adds instructions at `at`, into `out` where there is one; else only finds where they stand.
struct builder {
  sock_filter* out;
  const layout* known;  // where the parts stand, once found
  layout found{};
  std::size_t at = 0;

  constexpr void add(std::uint16_t code, std::uint32_t k, std::size_t if_true = 0,
                     std::size_t if_false = 0) {
    if (out != nullptr) out[at] = {code, to(if_true), to(if_false), k};
    ++at;
  }
  // The jump from the instruction being added to `target`, or 0 (the next) for 0.
  [[nodiscard]] constexpr std::uint8_t to(std::size_t target) const {
    if (target == 0 || known == nullptr) return 0;
    // Classic BPF jumps forward, by at most 255 instructions.
    if (target <= at || target - at - 1 > 255) throw "a jump that classic BPF cannot make";
    return static_cast<std::uint8_t>(target - at - 1);
  }
  constexpr void load(std::uint32_t offset) { add(BPF_LD | BPF_W | BPF_ABS, offset); }
};

// Adds the test of `c`, going to `passed` or `failed`; a condition on the argument that the one
// before tested finds it loaded, and the high half checked.
constexpr void add_test(builder& b, const condition& c, bool loaded, std::uint32_t process,
                        std::size_t passed, std::size_t failed) {
  constexpr std::uint16_t jump_code = BPF_JMP | BPF_K;
  if (!loaded) {
    b.load(half_of(c.argument, true));
    b.add(jump_code | BPF_JEQ, 0, 0, failed);
    b.load(half_of(c.argument, false));
  }
  switch (c.kind) {
    case test::at_most:
      return b.add(jump_code | BPF_JGT, c.value, failed, passed);
    case test::at_least:
      return b.add(jump_code | BPF_JGE, c.value, passed, failed);
    case test::equal:
      return b.add(jump_code | BPF_JEQ, c.value, passed, failed);
    case test::any_of_bits:
      return b.add(jump_code | BPF_JSET, c.value, passed, failed);
    case test::none_of_bits:
      return b.add(jump_code | BPF_JSET, c.value, failed, passed);
    case test::this_process:
      b.found.process_tests[b.found.process_test_count++] = b.at;
      return b.add(jump_code | BPF_JEQ, process, passed, failed);
  }
}

// Adds sorted rule `i`, the number loaded unless the rule before it in its block has
// conditions. A call with another number goes on to the next rule's test of the number, a
// failed condition to its load of the number; after a block's last rule, to the refusal.
constexpr void add_rule(builder& b, std::size_t i, bool last, std::uint32_t process) {
  const rule& r = sorted_rules[i];
  const layout& k = b.known != nullptr ? *b.known : b.found;
  const std::size_t other_number = last ? k.refusing : k.number_test[i + 1];
  const std::size_t failed = last ? k.refusing : k.reload[i + 1];
  b.found.number_test[i] = b.at;
  const auto number = static_cast<std::uint32_t>(r.number);
  if (r.conditions == 0) return b.add(BPF_JMP | BPF_JEQ | BPF_K, number, k.allowing, other_number);
  b.add(BPF_JMP | BPF_JEQ | BPF_K, number, 0, other_number);
  for (unsigned c = 0; c < r.conditions; ++c) {
    const bool loaded = c > 0 && r.tests[c - 1].argument == r.tests[c].argument;
    const std::size_t passed = c + 1 == r.conditions ? k.allowing : 0;
    add_test(b, r.tests[c], loaded, process, passed, failed);
  }
}

// Adds the rules from `first` to `last` (excluded), tested in turn.
constexpr void add_block(builder& b, std::size_t first, std::size_t last, std::uint32_t process) {
  for (std::size_t i = first; i < last; ++i) {
    b.found.reload[i] = b.at;
    if (i != first && sorted_rules[i - 1].conditions != 0) {
      b.load(offsetof(seccomp_data, nr));
    }
    add_rule(b, i, i + 1 == last, process);
  }
}

// Adds the search among the rules from `first` to `last`, the call's number loaded: numbers
// from the second half's first on jump to that half.
constexpr void add_search(builder& b, std::size_t first, std::size_t last, std::uint32_t process) {
  if (in_turn(first, last)) return add_block(b, first, last, process);
  const std::size_t middle = split(first, last);
  const layout& k = b.known != nullptr ? *b.known : b.found;
  b.add(BPF_JMP | BPF_JGE | BPF_K, static_cast<std::uint32_t>(sorted_rules[middle].number),
        k.second_half[middle], 0);
  add_search(b, first, middle, process);
  b.found.second_half[middle] = b.at;
  add_search(b, middle, last, process);
}

// Adds the whole filter for the process `process`: each rule's call is allowed when its
// conditions hold; anything else is refused, a call with another architecture's numbers first
// (x86_64's x32 calls carry x86_64's architecture but numbers from 2^30 on, above every
// rule's). The kernel runs the filter over every number of its architectures as it installs
// it (to learn which calls it always allows), and that walk and the filter's length are the
// install's cost: numbers above every rule's are refused at once, the rest are found by
// halving the sorted rules, and the endings are shared.
constexpr void add_filter(builder& b, std::uint32_t process) {
  const layout& k = b.known != nullptr ? *b.known : b.found;
  b.load(offsetof(seccomp_data, arch));
  b.add(BPF_JMP | BPF_JEQ | BPF_K, own_architecture, 0, k.refusing);
  b.load(offsetof(seccomp_data, nr));
  b.add(BPF_JMP | BPF_JGT | BPF_K, static_cast<std::uint32_t>(sorted_rules.back().number),
        k.refusing, 0);
  add_search(b, 0, sorted_rules.size(), process);
  b.found.allowing = b.at;
  b.add(BPF_RET | BPF_K, allow);
  b.found.refusing = b.at;
  b.add(BPF_RET | BPF_K, refuse);
  b.found.size = b.at;
}

constexpr layout filter_layout() {
  builder b{nullptr, nullptr};
  add_filter(b, 0);
  return b.found;
}

constexpr layout places = filter_layout();

using filter = std::array<sock_filter, places.size>;

constexpr filter built_filter(std::uint32_t process) {
  filter f{};
  builder b{f.data(), &places};
  add_filter(b, process);
  return f;
}

// Built at compile time, for a process id of 0, so that a filter that classic BPF cannot hold
// is a build error rather than a run's.
constexpr filter filter_for_no_process = built_filter(0);

// The filter for the process `process`: the one built, with the process's id in its tests.
constexpr filter make_filter(std::uint32_t process) {
  filter f = filter_for_no_process;
  for (std::size_t i = 0; i < places.process_test_count; ++i) {
    f[places.process_tests[i]].k = process;
  }
  return f;
}

// Closes descriptor `fd`, open or not. Linux frees a descriptor whatever close answers (EINTR,
// or EIO from a late write), and EBADF only says that none was open, so no answer leaves
// anything to do.
void close_descriptor(int fd) {
  static_cast<void>(close(fd));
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
  int fd = 0;
  // readdir says an error from its end only by errno, which a close may have set before.
  errno = 0;
  for (const dirent* entry = readdir(listing); entry != nullptr; entry = readdir(listing)) {
    if (stray_number(entry->d_name, fd) && fd != own) close_descriptor(fd);
    errno = 0;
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
    close_descriptor(static_cast<int>(fd));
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
  // The C library tells a refusal by -1, or on some 32-bit targets by the error's negative
  // number; no personality is negative.
  const int persona = personality(0xffffffff);
  if (persona < 0) return false;
  if ((persona & READ_IMPLIES_EXEC) == 0) return true;
  return personality(static_cast<unsigned long>(persona) & ~unsigned{READ_IMPLIES_EXEC}) >= 0;
}

// Installs `program` for every thread of the process, so that none started before (by a
// preloaded library) runs on unconfined. Where the kernel lacks the seccomp call (before 3.17)
// or a launcher refuses it, for this thread alone, the process's only one as the program
// starts none; and so where a thread cannot take it (one with a filter of its own, which a
// positive result names), which then keeps its own. Returns whether every thread has it.
bool install(const sock_fprog& program) {
  const long synced =
      syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program);
  if (synced == 0) return true;
  const bool alone = prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
  return synced < 0 && alone;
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
