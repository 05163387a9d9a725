// The report of an unhandled error, laid out in-process.
#include "frame/frame.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/errors.h"

namespace saladorium {
namespace {

// The string is built from the returned length, so the report needs no terminating zero. `size`
// may be less than the array's 256 characters but must not exceed them.
std::string composed(const error& failure, std::size_t size = 256) {
  std::array<char, 256> text{};
  return std::string(text.data(), compose_report(text.data(), size, failure.name, failure.message));
}

TEST(report, LineAfterEmptyLine) {
  EXPECT_EQ(composed(end_error("input.cpp:40")),
            "\nraised SALADORIUM.CONSOLE.END_ERROR : input.cpp:40\n");
  EXPECT_EQ(composed(storage_error("heap exhausted")), "\nraised STORAGE_ERROR : heap exhausted\n");
}

// A default message and a null one both drop the " : " along with the text.
TEST(report, EmptyMessageNoSeparator) {
  EXPECT_EQ(composed(program_error()), "\nraised PROGRAM_ERROR\n");
  EXPECT_EQ(composed(error{"CONSTRAINT_ERROR", nullptr}), "\nraised CONSTRAINT_ERROR\n");
}

// Reports print these names as they are, so their exact text matters.
TEST(report, FullNamesOfEveryKind) {
  EXPECT_STREQ(constraint_error().name, "CONSTRAINT_ERROR");
  EXPECT_STREQ(storage_error().name, "STORAGE_ERROR");
  EXPECT_STREQ(program_error().name, "PROGRAM_ERROR");
  EXPECT_STREQ(end_error("").name, "SALADORIUM.CONSOLE.END_ERROR");
  EXPECT_STREQ(data_error().name, "SALADORIUM.CONSOLE.DATA_ERROR");
  EXPECT_STREQ(device_error("", 0).name, "SALADORIUM.CONSOLE.DEVICE_ERROR");
}

// Ten characters hold the leading line end and "raised ST"; the cut report loses its closing line
// end too.
TEST(report, CutToItsRoom) {
  EXPECT_EQ(composed(storage_error("heap exhausted"), 10), "\nraised ST");
}

}  // namespace
}  // namespace saladorium
