#pragma once
// Helpers for the text-core tests: start from empty tables and install a
// small bundle written inline.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "texts/install.hpp"
#include "texts/tables.hpp"

namespace texts_test {

// Resets the tables before each test so installations do not leak between tests.
class TextsTest : public ::testing::Test {
 protected:
  void SetUp() override { hoshido::texts::resetTextTables(); }
  void TearDown() override { hoshido::texts::resetTextTables(); }

  static void install(std::string_view bundle) {
    const hoshido::texts::InstallResult r = hoshido::texts::installTextBundle(bundle);
    ASSERT_TRUE(r.ok) << r.error;
  }
};

}  // namespace texts_test
