#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A scratch folder under the test temp dir that belongs to this test alone:
// ctest runs each test in its own process, several at once, so a fixed name
// would let one test delete or overwrite another's files mid-run.
inline std::filesystem::path scratchDir(const std::string& stem) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = stem;
  if (test != nullptr) name += std::string("-") + test->test_suite_name() + "." + test->name();
  for (char& c : name) {
    if (c == '/') c = '_';  // parameterised test names carry slashes
  }
  return std::filesystem::path(::testing::TempDir()) / name;
}
