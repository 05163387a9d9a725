// The platform as the program sees it: which standard input is a regular file.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/streams.h"

namespace saladorium {
namespace {

using testing::input_kind;

TEST(platform, OnlyRegularFileIsRegular) {
  std::FILE* file = testing::open_input("x", input_kind::regular_file);
  std::FILE* pipe = testing::open_input("x", input_kind::pipe);
  EXPECT_TRUE(platform::is_regular_file(file));
  EXPECT_FALSE(platform::is_regular_file(pipe));
  std::fclose(file);
  std::fclose(pipe);
}

}  // namespace
}  // namespace saladorium
