// The check of a run of the faulty test program that committed a fault, the same on every
// platform but for the line end.
#ifndef SALADORIUM_TESTS_SUPPORT_FAULT_REPORT_H_
#define SALADORIUM_TESTS_SUPPORT_FAULT_REPORT_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/fault_cases.h"
#include "support/process.h"

namespace saladorium::testing {

// Expects of `run`, which committed `fault`: nothing on standard output, the report's line
// after an empty line on standard error, with the platform's `line_end`, and status 1.
inline void expect_fault_reported(const run_result& run, const fault_case& fault,
                                  std::string_view line_end) {
  EXPECT_EQ(run.out, "");
  // Built by appending: g++ 12 warns falsely (-Wrestrict) on "..." + std::string.
  std::string report(line_end);
  report += fault.report;
  report += line_end;
  EXPECT_EQ(run.err, report);
  EXPECT_EQ(run.exit_status, 1);
}

}  // namespace saladorium::testing

#endif  // SALADORIUM_TESTS_SUPPORT_FAULT_REPORT_H_
