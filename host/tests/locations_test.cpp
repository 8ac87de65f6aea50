/*
 * Tests how the host works out its folders, application id, resource folder, launch options and
 * data-folder lock from inputs the test controls. fakeEnv replaces the process environment, so
 * dataLocations can be checked against fixed maps without reading real variables. The filesystem
 * tests build their trees under scratchDir and clear them first, so earlier runs leave nothing
 * behind.
 */
#include <gtest/gtest.h>

#include <regex>

#include <filesystem>
#include <map>
#include <cerrno>
#include <unistd.h>
#include <string>

#include "launch_options.hpp"
#include "locations.hpp"
#include "scratch_dir.hpp"

using namespace hoshido::host;

namespace {

// Wraps a map as an Environment lookup. The lambda owns the map by move, so the returned c_str
// pointers stay valid as long as the Environment lives. A name that is not in the map yields
// nullptr, as getenv would.
Environment fakeEnv(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

}  // namespace

TEST(DataLocations, OneVariableRedirectsEverythingElseFollowsXdg) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* config;
    const char* data;
    const char* cache;
  };
  // Each case gives an environment and the three folders expected. The third case shows a relative
  // XDG_CONFIG_HOME is ignored and the HOME default is used. The fourth shows HOSHIDO_DATA_HOME
  // overrides XDG: config is the folder itself, and webview and cache sit beneath it.
  for (const Case& c : {
           Case{{{"HOME", "/home/u"}}, "/home/u/.config/app.hoshido", "/home/u/.local/share/app.hoshido",
                "/home/u/.cache/app.hoshido"},
           Case{{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "/k"}},
                "/c/app.hoshido", "/d/app.hoshido", "/k/app.hoshido"},
           Case{{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "relative"}}, "/home/u/.config/app.hoshido",
                "/home/u/.local/share/app.hoshido", "/home/u/.cache/app.hoshido"},
           Case{{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/c"}, {"HOSHIDO_DATA_HOME", "/tmp/t"}}, "/tmp/t",
                "/tmp/t/webview", "/tmp/t/cache"},
       }) {
    const DataLocations l = dataLocations(fakeEnv(c.env));
    EXPECT_EQ(l.configDir, c.config);
    EXPECT_EQ(l.webViewDataDir, c.data);
    EXPECT_EQ(l.webViewCacheDir, c.cache);
  }
}

TEST(DataLocations, EachDataFolderRunsAsItsOwnApplication) {
  // idFor varies only HOSHIDO_DATA_HOME, so differing ids can come only from the data folder path.
  const auto idFor = [](const char* home) {
    return dataLocations(fakeEnv({{"HOME", "/home/u"}, {"HOSHIDO_DATA_HOME", home}})).applicationId;
  };
  EXPECT_EQ(dataLocations(fakeEnv({{"HOME", "/home/u"}})).applicationId, "app.hoshido");
  EXPECT_EQ(idFor("/tmp/a"), idFor("/tmp/a"));
  EXPECT_NE(idFor("/tmp/a"), idFor("/tmp/b"));
  // Bus name elements: letters, digits, "_" or "-", never starting with a digit.
  EXPECT_TRUE(std::regex_match(idFor("/tmp/a"), std::regex(R"(app\.hoshido\.data[0-9a-f]{16})"))) << idFor("/tmp/a");
}

TEST(ResourceDir, BuildTreeBesideTheProgramInstalledUnderShare) {
  const auto root = scratchDir("hoshido-resources-test");
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "build" / "bin" / "resources");
  std::filesystem::create_directories(root / "usr" / "bin");
  // The build layout is recognised by the resources folder created beside the program. The
  // /usr/bin layout has none, so its resources come from share/hoshido next to bin.
  EXPECT_EQ(resourceDirFor(root / "build" / "bin" / "hoshido"), root / "build" / "bin");
  EXPECT_EQ(resourceDirFor(root / "usr" / "bin" / "hoshido"), root / "usr" / "share" / "hoshido");
  // Only success is checked, since the path depends on where the test binary runs.
  EXPECT_TRUE(executablePath().isOk());
}

TEST(LaunchOptions, TestSeamsOnlyWithAutomation) {
  const ParsedOptions plain = parseLaunchOptions({"some-file.txt"});
  EXPECT_TRUE(plain.error.empty());
  EXPECT_FALSE(plain.options.automation);

  const ParsedOptions driven =
      parseLaunchOptions({"--automation", "--print-to=/tmp/a.pdf", "--save-dialog-answer=/tmp/out/"});
  EXPECT_TRUE(driven.error.empty());
  EXPECT_TRUE(driven.options.automation);
  EXPECT_EQ(driven.options.printToFile, "/tmp/a.pdf");
  EXPECT_EQ(driven.options.saveDialogAnswer, "/tmp/out/");
  EXPECT_EQ(parseLaunchOptions({"--automation", "--save-dialog-answer="}).options.saveDialogAnswer, "");

  EXPECT_FALSE(parseLaunchOptions({"--print-to=/tmp/a.pdf"}).error.empty());
  EXPECT_FALSE(parseLaunchOptions({"--save-dialog-answer=/tmp/x"}).error.empty());
}

TEST(DataFolder, OneProgramAtATimeHoldsIt) {
  const auto dir = scratchDir("hoshido-lock-test");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(makePrivateDir(dir), 0);
  // The first lock returns 0 and stays held. The second call from this same process is still
  // refused, so the lock belongs to each open of the folder and not to the process.
  EXPECT_EQ(lockDataFolder(dir), 0);
  EXPECT_EQ(lockDataFolder(dir), EWOULDBLOCK);  // another open of the folder, as another process would make
  // A missing folder reports ENOENT rather than being created.
  EXPECT_EQ(lockDataFolder(dir / "missing"), ENOENT);
}

TEST(DataFolder, AFolderThatCannotBeWrittenIsNamedWithTheReason) {
  const auto root = scratchDir("hoshido-readonly-test");
  std::filesystem::remove_all(root);
  // Built directly, so the three folders sit in the scratch root whatever the environment holds.
  const DataLocations locations{root / "config", root / "webview", root / "cache", "app.hoshido"};
  for (const auto& dir : {locations.configDir, locations.webViewDataDir, locations.webViewCacheDir}) {
    ASSERT_EQ(makePrivateDir(dir), 0);
  }
  EXPECT_EQ(dataFolderProblem(locations), "");
  // Removes write access but keeps read and search, on the webview folder only, so the message
  // must name that folder.
  std::filesystem::permissions(locations.webViewDataDir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root ignores permission bits, so the check could not fail there.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  EXPECT_EQ(dataFolderProblem(locations), "データフォルダ " + locations.webViewDataDir.string() +
                                              " に書き込めません（書き込みの権限がありません）。顧客名簿と設定はこのフォルダに保存されます。"
                                              "書き込めるようにしてから、もう一度起動してください。");
  // Restores write access so remove_all on the next run can clear the tree.
  std::filesystem::permissions(locations.webViewDataDir, std::filesystem::perms::owner_all);
}
