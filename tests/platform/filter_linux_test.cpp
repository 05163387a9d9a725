// The confinement's filter as made for this architecture, run by the tests' own interpreter
// rather than the kernel: so it runs under qemu-user too, which refuses to install it, and it
// can be given calls that this machine cannot make (another architecture's).
#include <gtest/gtest.h>

#include <vector>

#include "support/confinement_filter.h"

namespace saladorium::testing {
namespace {

constexpr std::uint32_t process = 4242;

seccomp_data call_of(long number) {
  seccomp_data call{};
  call.nr = static_cast<int>(number);
  call.arch = own_architecture;
  return call;
}

// Makes argument c.argument meet `c`, or fail it when `meets` is false, keeping what the
// conditions before it asked of the same argument where it can.
void apply(const platform::condition& c, bool meets, __u64& argument) {
  using platform::test;
  switch (c.kind) {
    case test::at_most:
    case test::equal:
      argument = meets ? c.value : c.value + 1;
      break;
    case test::at_least:
      argument = meets ? c.value : c.value - 1;
      break;
    case test::any_of_bits:
      argument = meets ? argument | c.value : argument & ~__u64{c.value};
      break;
    case test::none_of_bits:
      argument = meets ? argument & ~__u64{c.value} : argument | (c.value & (0 - c.value));
      break;
    case test::this_process:
      argument = meets ? process : process + 1;
      break;
  }
}

// The call that meets every condition of `r` but the one at `failing` (none when it is 3),
// which is applied last. No two rules of one call accept the same arguments, so a failed
// condition is a refusal.
seccomp_data call_for(const platform::rule& r, unsigned failing) {
  seccomp_data call = call_of(r.number);
  for (unsigned i = 0; i < r.conditions; ++i) {
    if (i != failing) apply(r.tests[i], true, call.args[r.tests[i].argument]);
  }
  if (failing < r.conditions) apply(r.tests[failing], false, call.args[r.tests[failing].argument]);
  return call;
}

// Each rule lets through a call that meets all its conditions, and refuses one that fails any
// one of them, or meets it with a high half set: each jump lands where it should, on every
// architecture's filter.
TEST(filter, EachRuleAndEachConditionHolds) {
  for (const platform::rule& r : platform::rules) {
    SCOPED_TRACE(r.number);
    EXPECT_EQ(verdict(process, call_for(r, 3)), allowed);
    for (unsigned failing = 0; failing < r.conditions; ++failing) {
      SCOPED_TRACE(failing);
      EXPECT_EQ(verdict(process, call_for(r, failing)), refused);
      seccomp_data high = call_for(r, 3);
      high.args[r.tests[failing].argument] |= __u64{1} << 32;
      EXPECT_EQ(verdict(process, high), refused);
    }
  }
}

// Whether `argument` meets `c`: its high half zero, its low half as `c` asks.
bool meets(const platform::condition& c, __u64 argument) {
  using platform::test;
  if (argument >> 32 != 0) return false;
  const auto low = static_cast<std::uint32_t>(argument);
  switch (c.kind) {
    case test::at_most:
      return low <= c.value;
    case test::at_least:
      return low >= c.value;
    case test::equal:
      return low == c.value;
    case test::any_of_bits:
      return (low & c.value) != 0;
    case test::none_of_bits:
      return (low & c.value) == 0;
    case test::this_process:
      return low == process;
  }
  return false;
}

// What the rules say of `call`, read from the table rather than the instructions: allowed
// where a rule of its number has all its conditions met.
std::uint32_t by_the_rules(const seccomp_data& call) {
  for (const platform::rule& r : platform::rules) {
    if (r.number != call.nr) continue;
    bool holds = true;
    for (unsigned c = 0; c < r.conditions; ++c) {
      holds = holds && meets(r.tests[c], call.args[r.tests[c].argument]);
    }
    if (holds) return allowed;
  }
  return refused;
}

// Each call of a rule, its arguments met, then each argument given each value that a rule
// names or that stands next to one (other rules' numbers among them, which an argument left
// where the number belongs would match): the filter answers as the rules do.
TEST(filter, AnswersAsTheRules) {
  std::vector<__u64> values = {
      0, 1, 2, 3, 0xffff'ffff, __u64{1} << 32, (__u64{1} << 32) | 1, process, process + 1};
  for (const platform::rule& r : platform::rules) {
    values.push_back(static_cast<__u64>(r.number));
    for (unsigned c = 0; c < r.conditions; ++c) {
      values.push_back(r.tests[c].value);
      values.push_back(r.tests[c].value + 1);
      values.push_back(r.tests[c].value - 1);
    }
  }
  for (const platform::rule& r : platform::rules) {
    SCOPED_TRACE(r.number);
    for (unsigned argument = 0; argument < 6; ++argument) {
      for (const __u64 value : values) {
        seccomp_data call = call_for(r, 3);
        call.args[argument] = value;
        EXPECT_EQ(verdict(process, call), by_the_rules(call)) << argument << " = " << value;
      }
    }
  }
}

// Whether some rule names call `number`, and whether one lets it through whatever its
// arguments.
bool named(long number, bool& unconditional) {
  bool found = false;
  unconditional = false;
  for (const platform::rule& r : platform::rules) {
    if (r.number != number) continue;
    found = true;
    unconditional = unconditional || r.conditions == 0;
  }
  return found;
}

// Every number that no rule names is refused, on each side of the filter's range tests, and
// every call that a rule lets through unconditionally is allowed.
TEST(filter, EveryOtherNumberRefused) {
  for (long number = 0; number < 6000; ++number) {
    bool unconditional = false;
    const bool has_rule = named(number, unconditional);
    if (has_rule && !unconditional) continue;
    SCOPED_TRACE(number);
    EXPECT_EQ(verdict(process, call_of(number)), has_rule ? allowed : refused);
  }
}

TEST(filter, OtherArchitecturesAndNumbersRefused) {
  seccomp_data elsewhere = call_of(SYS_read);
  elsewhere.arch = own_architecture ^ __AUDIT_ARCH_64BIT;  // the 32-bit or 64-bit sibling
  EXPECT_EQ(verdict(process, elsewhere), refused);
  EXPECT_EQ(verdict(process, call_of(SYS_read)), allowed);
  // x86_64's x32 calls: the same architecture, numbers from 2^30 on.
  EXPECT_EQ(verdict(process, call_of(SYS_read | 0x4000'0000)), refused);
  EXPECT_EQ(verdict(process, call_of(SYS_openat)), refused);
}

}  // namespace
}  // namespace saladorium::testing
