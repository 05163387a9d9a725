// Checks a run traced by qemu-user (`qemu-ARCH -strace`, its log on standard input) against
// this architecture's filter. qemu refuses to install the filter, so the run goes on
// unconfined; every call it makes after the refused PR_SET_SECCOMP is given to the filter, as
// the kernel would give it, and each that the filter would refuse is named. Built for each
// architecture and run there under qemu-user. Exits 0 when every call is allowed, 1 when any
// is refused, cannot be read, or the run never tried to confine itself.
#include <linux/futex.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "support/confinement_filter.h"

namespace saladorium::testing {
namespace {

struct name_value {
  const char* name;
  std::uint64_t value;
};

#define CALL(name) \
  { #name, SYS_##name }
// Every call that a rule names, and the ones a run made before confining. A name missing
// here is reported as unknown, so a call is never taken as allowed by mistake.
const name_value calls[] = {
    CALL(read),           CALL(write),        CALL(writev), CALL(close),   CALL(brk),
    CALL(mprotect),       CALL(munmap),       CALL(mremap), CALL(madvise), CALL(futex),
    CALL(rt_sigprocmask), CALL(getpid),       CALL(gettid), CALL(tgkill),  CALL(exit_group),
    CALL(exit),           CALL(rt_sigreturn), CALL(ioctl),  CALL(openat),
#ifdef SYS_lseek
    CALL(lseek),
#endif
#ifdef SYS__llseek
    CALL(_llseek),
#endif
#ifdef SYS_mmap
    CALL(mmap),
#endif
#ifdef SYS_mmap2
    CALL(mmap2),
#endif
#ifdef SYS_getrandom
    CALL(getrandom),
#endif
#ifdef SYS_sigreturn
    CALL(sigreturn),
#endif
#ifdef SYS_fstat
    CALL(fstat),
#endif
#ifdef SYS_newfstatat
    CALL(newfstatat),
#endif
#ifdef SYS_statx
    CALL(statx),
#endif
};
#undef CALL

#define NAMED(name) \
  { #name, static_cast < std::uint64_t>(name) }
// The names that qemu prints for the arguments that the rules test.
const name_value symbols[] = {
    {"NULL", 0},          NAMED(PROT_NONE),          NAMED(PROT_READ),
    NAMED(PROT_WRITE),    NAMED(PROT_EXEC),          NAMED(MAP_SHARED),
    NAMED(MAP_PRIVATE),   NAMED(MAP_FIXED),          NAMED(MAP_ANONYMOUS),
    NAMED(MAP_NORESERVE), NAMED(MAP_DENYWRITE),      NAMED(MAP_GROWSDOWN),
    NAMED(MAP_STACK),     NAMED(MAP_POPULATE),       NAMED(MREMAP_MAYMOVE),
    NAMED(MREMAP_FIXED),  NAMED(FUTEX_WAKE_PRIVATE), NAMED(FUTEX_WAKE),
    NAMED(SIG_BLOCK),     NAMED(SIG_UNBLOCK),        NAMED(SIG_SETMASK),
    NAMED(SIGABRT),
};
#undef NAMED

// The value of `name` in `table`, if it is there.
bool look_up(const name_value* table, std::size_t size, const std::string& name,
             std::uint64_t& value) {
  for (std::size_t i = 0; i < size; ++i) {
    if (name == table[i].name) {
      value = table[i].value;
      return true;
    }
  }
  return false;
}

// An argument as qemu prints it: a number (decimal, 0x hexadecimal, negative) or names joined
// by '|'. Returns false for anything else (a string, a record), which no rule tests.
bool argument_value(const std::string& text, std::uint64_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = text[0] == '-' ? static_cast<std::uint64_t>(std::strtoll(text.c_str(), &end, 0))
                         : std::strtoull(text.c_str(), &end, 0);
  if (end != text.c_str() && *end == '\0') return true;
  value = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = text.find('|', from);
    std::uint64_t part = 0;
    const std::string name = text.substr(from, bar - from);
    if (!look_up(symbols, std::size(symbols), name, part) && !argument_value(name, part)) {
      return false;
    }
    value |= part;
    if (bar == std::string::npos) return true;
    from = bar + 1;
  }
}

// The arguments between the parentheses that open at `open`, split at the commas outside
// strings and brackets.
std::vector<std::string> arguments_of(const std::string& line, std::size_t open) {
  std::vector<std::string> arguments(1);
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = open + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\') ++i;
      if (c == '"') quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '(' || c == '{' || c == '[') {
      ++depth;
    } else if (c == ')' || c == '}' || c == ']') {
      if (depth-- == 0) break;
    } else if (c == ',' && depth == 0) {
      arguments.emplace_back();
      continue;
    }
    arguments.back() += c;
  }
  return arguments;
}

// Checks one call line ("PID name(arguments) = result"); returns false and says why when the
// filter would refuse it.
bool check_call(const std::string& line, const std::string& name, std::uint32_t process) {
  std::uint64_t number = 0;
  if (!look_up(calls, std::size(calls), name, number)) {
    std::cout << "refused (no rule): " << line << '\n';
    return false;
  }
  seccomp_data call{};
  call.nr = static_cast<int>(number);
  call.arch = own_architecture;
  const std::vector<std::string> arguments = arguments_of(line, line.find('('));
  for (std::size_t i = 0; i < arguments.size() && i < 6; ++i) {
    std::uint64_t value = 0;
    // An argument that cannot be read is left all ones, which meets no rule's test but
    // at_least and any_of_bits; those are the descriptors' lower bound and MAP_ANONYMOUS,
    // which qemu always prints as numbers or names.
    call.args[i] = argument_value(arguments[i], value) ? value : ~std::uint64_t{0};
  }
  if (verdict(process, call) == allowed) return true;
  std::cout << "refused: " << line << '\n';
  return false;
}

int check(std::istream& log) {
  bool confining = false;
  bool all_allowed = true;
  std::size_t checked = 0;
  std::string line;
  while (std::getline(log, line)) {
    // "PID name(arguments) = result"; anything else (signals, the program's own output) is
    // not a call.
    const std::size_t space = line.find(' ');
    const std::size_t open = line.find('(');
    if (space == std::string::npos || open == std::string::npos || open < space) continue;
    const std::string pid = line.substr(0, space);
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string name = line.substr(space + 1, open - space - 1);
    if (!confining) {
      confining = name == "prctl" && (line.compare(open, 4, "(22,") == 0 ||
                                      line.compare(open, 16, "(PR_SET_SECCOMP,") == 0);
      continue;
    }
    ++checked;
    all_allowed =
        check_call(line, name, static_cast<std::uint32_t>(std::stoul(pid))) && all_allowed;
  }
  if (!confining) {
    std::cout << "the run never asked for the filter (no prctl PR_SET_SECCOMP)\n";
    return 1;
  }
  std::cout << checked << " calls after the filter's refusal, "
            << (all_allowed ? "each allowed" : "some refused") << '\n';
  return all_allowed ? 0 : 1;
}

}  // namespace
}  // namespace saladorium::testing

int main() {
  return saladorium::testing::check(std::cin);
}
