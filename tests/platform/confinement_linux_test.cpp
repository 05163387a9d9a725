// The confinement of a Linux process, on the real platform. A child sets up a small fixture
// (a read-write file on descriptors 0, 1, 3 and 63, and what a row needs before the filter),
// then makes one call, unconfined or confined: each call that the filter refuses must end the
// child through the fault handler as a forbidden call, and each call that a run needs must
// still work.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/futex.h>
#include <linux/seccomp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace saladorium {
namespace {

// How a child ends: the call's result, or the kind of fault that ended it.
constexpr int succeeded = 10;
constexpr int failed = 11;
constexpr int forbidden = 12;
constexpr int other_fault = 13;
constexpr int forbidden_elsewhere = 14;  // refused, made with another architecture's numbers
constexpr int not_confined = 77;
constexpr int aborted = 128 + SIGABRT;
constexpr int unchecked = -1;    // the result unconfined depends on the machine
constexpr int if_possible = -2;  // the row is kept only where the call succeeds unconfined

void end_by_kind(const platform::fault& what) {
  if (what.kind != platform::fault_kind::forbidden_call) platform::end_now(other_fault);
  platform::end_now(what.architecture == 0 ? forbidden : forbidden_elsewhere);
}

void* map(int protection, int flags, int fd) {
  return mmap(nullptr, 4096, protection, flags, fd, 0);
}

void* anonymous_page() {
  return map(PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1);
}

bool mapped(void* address) {
  return address != MAP_FAILED;
}

// Returns whether the call succeeded. Each runs in a child whose descriptors 0, 1, 3 and 63
// are one read-write file.
using call = bool (*)();

struct call_case {
  const char* name;
  call make;
  int unconfined;         // how the child ends without the filter, or unchecked
  int confined;           // how it ends with it
  call before = nullptr;  // what the child sets up first, where the row needs more
  bool in_part = false;   // confine() answers false, the process confined only in part
};

int futex_word = 0;
char byte = 'x';
pid_t parent = 0;  // the test's process, set before each child starts

// A thread started before the filter, as a preloaded library may start one: once running, it
// waits without a call until asked, then opens a file.
enum thread_state { starting, waiting, asked, done };
std::atomic<thread_state> thread_step{starting};
bool thread_with_filter = false;
bool thread_opened = false;

void* open_when_asked(void* /*unused*/) {
  if (thread_with_filter) {
    sock_filter allow_all{BPF_RET | BPF_K, 0, 0, SECCOMP_RET_ALLOW};
    const sock_fprog own{1, &allow_all};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &own, 0, 0) != 0) {
      _exit(other_fault);
    }
  }
  thread_step.store(waiting);
  while (thread_step.load() != asked) {
  }
  thread_opened = open("/dev/null", O_RDONLY) >= 0;
  thread_step.store(done);
  return nullptr;
}

// Starts the thread and waits until it runs its own code, its start-up calls made.
bool start_thread() {
  pthread_t thread{};
  if (pthread_create(&thread, nullptr, open_when_asked, nullptr) != 0) return false;
  while (thread_step.load() != waiting) {
  }
  return true;
}

// Starts the thread after giving it a filter of its own, which lets every call through: the
// process's filter can then be installed for the other threads only.
bool start_thread_with_own_filter() {
  thread_with_filter = true;
  return start_thread();
}

// Installs a launcher's filter that answers call `number` with ENOSYS, as an older kernel or
// a container's profile does, and lets every other call through.
bool answer_enosys(long number) {
  const sock_filter f[] = {
      {BPF_LD | BPF_W | BPF_ABS, 0, 0, offsetof(seccomp_data, nr)},
      {BPF_JMP | BPF_JEQ | BPF_K, 0, 1, static_cast<std::uint32_t>(number)},
      {BPF_RET | BPF_K, 0, 0, SECCOMP_RET_ERRNO | ENOSYS},
      {BPF_RET | BPF_K, 0, 0, SECCOMP_RET_ALLOW},
  };
  const sock_fprog launcher{4, const_cast<sock_filter*>(f)};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &launcher, 0, 0) == 0;
}

// Waits without a call (joining would wait on a futex) for the thread's open.
bool opened_in_thread() {
  thread_step.store(asked);
  while (thread_step.load() != done) {
  }
  return thread_opened;
}

#if defined(__x86_64__) || defined(__i386__)
// The personality that `setarch -X` passes on: every readable mapping made executable.
bool read_implies_exec() {
  const int persona = personality(0xffffffff);
  return persona != -1 && personality(static_cast<unsigned>(persona) | READ_IMPLIES_EXEC) != -1;
}

// Runs a return instruction written in an anonymous read-write page: a fault, unless the page
// is executable too.
bool ran_from_written_page() {
  void* page = anonymous_page();
  if (!mapped(page)) return false;
  static_cast<unsigned char*>(page)[0] = 0xc3;  // ret
  void (*code)() = nullptr;
  std::memcpy(&code, &page, sizeof code);
  code();
  return true;
}
#endif

bool set_action(int signal_number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  return sigaction(signal_number, &action, nullptr) == 0;
}

const call_case cases[] = {
    // What the allocator, the outputs and the end need.
    {"write on output", [] { return write(1, &byte, 1) == 1; }, succeeded, succeeded},
    {"writev on error, nothing", [] { return writev(2, nullptr, 0) == 0; }, succeeded, succeeded},
    {"read on input", [] { return read(0, &byte, 1) >= 0; }, succeeded, succeeded},
    {"lseek on input", [] { return lseek(0, 0, SEEK_SET) == 0; }, succeeded, succeeded},
    {"anonymous private memory", [] { return mapped(anonymous_page()); }, succeeded, succeeded},
    {"guard page", [] { return mapped(map(PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1)); },
     succeeded, succeeded},
    {"mprotect readable", [] { return mprotect(anonymous_page(), 4096, PROT_READ) == 0; },
     succeeded, succeeded},
    {"mremap that may move",
     [] { return mapped(mremap(anonymous_page(), 4096, 8192, MREMAP_MAYMOVE)); }, succeeded,
     succeeded},
    {"madvise DONTNEED", [] { return madvise(anonymous_page(), 4096, MADV_DONTNEED) == 0; },
     succeeded, succeeded},
    // Allowed, whether or not this kernel has huge pages to give.
    {"madvise HUGEPAGE",
     [] {
       static_cast<void>(madvise(anonymous_page(), 4096, MADV_HUGEPAGE));
       return true;
     },
     succeeded, succeeded},
    {"close standard error", [] { return close(2) == 0; }, succeeded, succeeded},
    {"futex wake", [] { return syscall(SYS_futex, &futex_word, FUTEX_WAKE_PRIVATE, 1) >= 0; },
     succeeded, succeeded},
    {"signal mask", [] { return sigprocmask(SIG_BLOCK, nullptr, nullptr) == 0; }, succeeded,
     succeeded},
    {"abort", []() -> bool { std::abort(); }, aborted, aborted},
    {"abort with SIGABRT ignored",
     []() -> bool {
       signal(SIGABRT, SIG_IGN);
       std::abort();
     },
     aborted, aborted},
    {"SIGABRT's action", [] { return set_action(SIGABRT); }, succeeded, succeeded},
    {"private memory without reserve",
     [] {
       return mapped(map(PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1));
     },
     succeeded, succeeded},
    // Descriptors other than the allowed ones.
    {"write on input", [] { return write(0, &byte, 1) == 1; }, succeeded, forbidden},
    {"write on 3", [] { return write(3, &byte, 1) == 1; }, succeeded, forbidden},
    {"read on output", [] { return read(1, &byte, 1) >= 0; }, succeeded, forbidden},
    {"lseek on output", [] { return lseek(1, 0, SEEK_CUR) >= 0; }, succeeded, forbidden},
    {"writev on output", [] { return writev(1, nullptr, 0) == 0; }, succeeded, forbidden},
    {"close 3", [] { return close(3) == 0; }, succeeded, forbidden},
    {"ioctl TIOCSTI", [] { return ioctl(0, TIOCSTI, &byte) == 0; }, unchecked, forbidden},
    {"ioctl TCGETS",
     [] {
       termios t{};
       return ioctl(0, TCGETS, &t) == 0;
     },
     unchecked, forbidden},
    // Files: none can be opened, asked about or mapped.
    {"open", [] { return open("/dev/null", O_RDONLY) >= 0; }, succeeded, forbidden},
    {"stat of a path",
     [] {
       struct stat s {};
       return fstatat(AT_FDCWD, "/", &s, 0) == 0;
     },
     succeeded, forbidden},
    {"statx of a path",
     [] {
       struct statx s {};
       return statx(AT_FDCWD, "/", 0, STATX_BASIC_STATS, &s) == 0;
     },
     succeeded, forbidden},
    {"fstat of input",
     [] {
       struct stat s {};
       return fstat(0, &s) == 0;
     },
     succeeded, forbidden},
    // Descriptor 63 has every low bit set, MAP_ANONYMOUS's among them.
    {"map inherited file, private", [] { return mapped(map(PROT_READ, MAP_PRIVATE, 63)); },
     succeeded, forbidden},
    {"map inherited file, shared",
     [] { return mapped(map(PROT_READ | PROT_WRITE, MAP_SHARED, 63)); }, succeeded, forbidden},
    {"map input", [] { return mapped(map(PROT_READ, MAP_PRIVATE, 0)); }, succeeded, forbidden},
    {"shared anonymous memory",
     [] { return mapped(map(PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1)); }, succeeded,
     forbidden},
    {"executable memory",
     [] { return mapped(map(PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1)); }, succeeded,
     forbidden},
    {"mprotect executable",
     [] { return mprotect(anonymous_page(), 4096, PROT_READ | PROT_EXEC) == 0; }, succeeded,
     forbidden},
    {"mremap to a fixed address",
     [] {
       void* to = anonymous_page();
       return mapped(mremap(anonymous_page(), 4096, 4096, MREMAP_MAYMOVE | MREMAP_FIXED, to));
     },
     succeeded, forbidden},
    {"mremap in place", [] { return mapped(mremap(anonymous_page(), 4096, 4096, 0)); }, succeeded,
     forbidden},
#ifdef MREMAP_DONTUNMAP
    {"mremap keeping the old mapping",
     [] { return mapped(mremap(anonymous_page(), 4096, 4096, MREMAP_MAYMOVE | MREMAP_DONTUNMAP)); },
     unchecked, forbidden},
#endif
    {"mmap at a fixed address",
     [] {
       return mapped(mmap(anonymous_page(), 4096, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0));
     },
     succeeded, forbidden},
    {"mmap growing down",
     [] { return mapped(map(PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_GROWSDOWN, -1)); },
     succeeded, forbidden},
    {"mmap populated",
     [] { return mapped(map(PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1)); },
     succeeded, forbidden},
    {"mmap of huge pages",
     [] { return mapped(map(PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_HUGETLB, -1)); },
     unchecked, forbidden},
    {"madvise REMOVE", [] { return madvise(anonymous_page(), 4096, MADV_REMOVE) == 0; }, unchecked,
     forbidden},
    // The allocator keys its caches during set-up, before the filter.
    {"getrandom", [] { return getrandom(&byte, 1, 0) == 1; }, succeeded, forbidden},
#if defined(__LP64__)
    // The kernel reads a descriptor's low half only: this writes on standard output.
    {"write with the high half set",
     [] { return syscall(SYS_write, (1L << 32) | 1, &byte, 1) == 1; }, succeeded, forbidden},
#endif
    {"a thread started before opens a file", opened_in_thread, succeeded, forbidden, start_thread},
    // Installed with prctl, confine() answering true; without the personality's, false.
    {"open where the seccomp call is missing", [] { return open("/dev/null", O_RDONLY) >= 0; },
     succeeded, forbidden, [] { return answer_enosys(SYS_seccomp); }},
    {"open where personality is refused", [] { return open("/dev/null", O_RDONLY) >= 0; },
     succeeded, forbidden, [] { return answer_enosys(SYS_personality); }, true},
    {"open beside a thread with a filter of its own",
     [] { return open("/dev/null", O_RDONLY) >= 0; }, succeeded, forbidden,
     start_thread_with_own_filter, true},
#if defined(__x86_64__) || defined(__i386__)
    {"READ_IMPLIES_EXEC inherited", ran_from_written_page, succeeded, other_fault,
     read_implies_exec},
#endif
    // Other processes, and the rest.
    {"signal the parent", [] { return kill(parent, 0) == 0; }, succeeded, forbidden},
    {"another signal's action", [] { return set_action(SIGSEGV); }, succeeded, forbidden},
    // The kernel finds no thread of its own id in the parent's group.
    {"tgkill its own thread in the parent's group",
     [] { return syscall(SYS_tgkill, parent, getpid(), SIGABRT) == 0; }, failed, forbidden},
    // Never made unconfined: it would end the test.
    {"tgkill the parent", [] { return syscall(SYS_tgkill, parent, parent, SIGABRT) == 0; },
     unchecked, forbidden},
    {"tgkill itself with another signal",
     [] { return syscall(SYS_tgkill, getpid(), getpid(), 0) == 0; }, succeeded, forbidden},
    {"futex wait",
     [] { return syscall(SYS_futex, &futex_word, FUTEX_WAIT_PRIVATE, 1, nullptr) >= 0; }, failed,
     forbidden},
    {"socket", [] { return socket(AF_UNIX, SOCK_STREAM, 0) >= 0; }, succeeded, forbidden},
    {"execve",
     [] {
       execl("/bin/sh", "sh", "-c", "exit 10", static_cast<char*>(nullptr));
       return false;
     },
     succeeded, forbidden},
#if defined(__x86_64__)
    // x86_64 runs i386 calls too (int 0x80, where the kernel keeps i386's emulation on), with
    // i386's numbers: 20 is getpid there.
    {"i386 call",
     [] {
       long result = 20;
       asm volatile("int $0x80" : "+a"(result) : : "memory");
       return result >= 0;
     },
     if_possible, forbidden_elsewhere},
    // x32's getpid: x86_64's architecture, a number from 2^30 on.
    {"x32 call", [] { return syscall(0x40000000 | SYS_getpid) >= 0; }, unchecked, forbidden},
#endif
};

// The fixture: a read-write file with a few bytes on descriptors 0, 1, 3 and 63.
bool set_up_descriptors() {
  char name[] = "/tmp/saladorium-confinement-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0 || unlink(name) != 0 || write(fd, "abcd", 4) != 4) return false;
  return dup2(fd, 0) == 0 && dup2(fd, 1) == 1 && (fd == 3 || dup2(fd, 3) == 3) &&
         dup2(fd, 63) == 63;
}

// Makes `make` in a child, after `before` where there is one, confined first when `confined`
// (confine() answering false when `in_part`, else true), with SIGSYS blocked beforehand when
// `sigsys_blocked`; returns how the child ended.
int child_status(call make, bool confined, bool sigsys_blocked = false, call before = nullptr,
                 bool in_part = false) {
  parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    sigset_t blocked{};
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGSYS);
    if (sigsys_blocked && sigprocmask(SIG_BLOCK, &blocked, nullptr) != 0) _exit(other_fault);
    if (!set_up_descriptors() || !platform::catch_faults(end_by_kind)) _exit(other_fault);
    if (before != nullptr && !before()) _exit(other_fault);
    if (confined && platform::confine() == in_part) _exit(not_confined);
    _exit(make() ? succeeded : failed);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether the filter cannot be installed here: a child that confines itself, whatever
// confine() answers, can still open a file. The rows then count an answer of false where the
// filter went in as a fault.
bool filter_refused() {
  const pid_t child = fork();
  if (child == 0) {
    static_cast<void>(platform::confine());
    _exit(open("/dev/null", O_RDONLY) >= 0 ? succeeded : failed);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == succeeded;
}

TEST(confinement, AllowsWhatARunNeedsOnly) {
  if (filter_refused()) {
    GTEST_SKIP() << "the filter cannot be installed here (qemu-user refuses it), or this build "
                    "is configured without confinement";
  }
  for (const call_case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.unconfined == if_possible && child_status(c.make, false) != succeeded) continue;
    if (c.unconfined >= 0) {
      EXPECT_EQ(child_status(c.make, false, false, c.before), c.unconfined);
    }
    EXPECT_EQ(child_status(c.make, true, false, c.before, c.in_part), c.confined);
  }
}

// A launcher that blocks SIGSYS does not turn a refusal into a silent death.
TEST(confinement, BlockedSigsysStillReported) {
  if (filter_refused()) {
    GTEST_SKIP() << "the filter cannot be installed here";
  }
  EXPECT_EQ(child_status([] { return open("/dev/null", O_RDONLY) >= 0; }, true, true), forbidden);
}

}  // namespace
}  // namespace saladorium
