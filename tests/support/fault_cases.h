// The processor faults that the faulty test program commits, each named by the input that
// asks for it, with the report that each must give on every platform.
#ifndef SALADORIUM_TESTS_SUPPORT_FAULT_CASES_H_
#define SALADORIUM_TESTS_SUPPORT_FAULT_CASES_H_

namespace saladorium::testing {

struct fault_case {
  const char* input;
  const char* report;  // the report's line, without its line ends
};

inline constexpr fault_case committed_faults[] = {
    {"a", "raised STORAGE_ERROR : stack overflow or invalid memory access"},
    {"o", "raised STORAGE_ERROR : stack overflow or invalid memory access"},
    {"d", "raised CONSTRAINT_ERROR : arithmetic fault"},
    {"i", "raised PROGRAM_ERROR : illegal instruction"},
    {"s", "raised STORAGE_ERROR : stack overflow or invalid memory access"},
};

// The status of the faulty program when the processor went on where it was asked to fault.
inline constexpr int no_fault_status = 77;

// Whether this build's compiler guards stacks, so that the faulty program's smashed stack is
// told by the C library rather than gone unnoticed (a build with -fno-stack-protector).
#if defined(__SSP__) || defined(__SSP_STRONG__) || defined(__SSP_ALL__) || defined(__SSP_EXPLICIT__)
inline constexpr bool stack_protected = true;
#else
inline constexpr bool stack_protected = false;
#endif

// Whether this is AddressSanitizer's build, which reports a double free and a smashed stack
// itself, before the C library could: the faulty program then commits neither.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif
#else
inline constexpr bool sanitized = false;
#endif

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_FAULT_CASES_H_
