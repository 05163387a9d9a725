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

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_FAULT_CASES_H_
