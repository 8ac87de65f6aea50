#pragma once
// Helpers for the text-core tests: start from empty tables and install a
// small bundle written inline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "texts/install.hpp"
#include "texts/tables.hpp"
#include "scratch_dir.hpp"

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

// The real text bundle: content/ merged by the build's own script. Empty when
// node is not available (callers skip then).
inline std::string mergedBundle() {
  const std::filesystem::path out = scratchDir("hoshido-real-bundle") / "texts.json";
  std::filesystem::create_directories(out.parent_path());
  const std::string source = HOSHIDO_SOURCE_DIR;
  const std::string command = "node \"" + source + "/tools/content/merge.mjs\" \"" + source + "/content\" \"" +
                              out.string() + "\"";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(out, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace texts_test
