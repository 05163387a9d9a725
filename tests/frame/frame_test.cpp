// The report of an unhandled error, laid out in-process.
#include "frame/frame.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace saladorium {
namespace {

std::string composed(error_kind kind, const char* message, std::size_t size = 256) {
  std::array<char, 256> text{};
  return std::string(text.data(), compose_report(text.data(), size, kind, message));
}

TEST(report, LineAfterEmptyLine) {
  EXPECT_EQ(composed(error_kind::end_error, "input.cpp:40"),
            "\nraised SALADORIUM.CONSOLE.END_ERROR : input.cpp:40\n");
  EXPECT_EQ(composed(error_kind::storage_error, "heap exhausted"),
            "\nraised STORAGE_ERROR : heap exhausted\n");
}

TEST(report, EmptyMessageNoSeparator) {
  EXPECT_EQ(composed(error_kind::program_error, ""), "\nraised PROGRAM_ERROR\n");
  EXPECT_EQ(composed(error_kind::constraint_error, nullptr), "\nraised CONSTRAINT_ERROR\n");
}

TEST(report, FullNamesOfEveryKind) {
  EXPECT_EQ(full_name(error_kind::constraint_error), "CONSTRAINT_ERROR");
  EXPECT_EQ(full_name(error_kind::storage_error), "STORAGE_ERROR");
  EXPECT_EQ(full_name(error_kind::program_error), "PROGRAM_ERROR");
  EXPECT_EQ(full_name(error_kind::end_error), "SALADORIUM.CONSOLE.END_ERROR");
  EXPECT_EQ(full_name(error_kind::data_error), "SALADORIUM.CONSOLE.DATA_ERROR");
  EXPECT_EQ(full_name(error_kind::device_error), "SALADORIUM.CONSOLE.DEVICE_ERROR");
}

TEST(report, CutToItsRoom) {
  EXPECT_EQ(composed(error_kind::storage_error, "heap exhausted", 10), "\nraised ST");
}

}  // namespace
}  // namespace saladorium
