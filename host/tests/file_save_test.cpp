#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "file_save.hpp"

using namespace hoshido::host;

namespace {

struct SaveTextFile : ::testing::Test {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "hoshido-save-test";
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
};

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Runs `save` in a child process as an unprivileged user (when we are root,
// permissions would not stop us) and returns its message.
std::string messageAsUnprivileged(const std::string& path) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const Result r = saveTextFile(path, "x");
    const std::string text = r.isOk() ? "saved" : r.message();
    (void)!write(pipeFds[1], text.data(), text.size());
    _exit(0);
  }
  close(pipeFds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  return text;
}

}  // namespace

TEST_F(SaveTextFile, OverwritesALongerFileCompletely) {
  const auto file = dir / "backup.json";
  std::ofstream(file) << std::string(4096, 'x');
  ASSERT_TRUE(saveTextFile(file.string(), "{\"名前\":\"山田\"}").isOk());
  EXPECT_EQ(bytesOf(file), "{\"名前\":\"山田\"}");
}

TEST_F(SaveTextFile, WritesExactlyTheGivenBytes) {
  struct Case { const char* name; std::string text; };
  for (const Case& c : {Case{"empty.csv", "\xEF\xBB\xBF"}, Case{"list.csv", "\xEF\xBB\xBF名前,生年月日\r\n山田,1990-01-01\r\n"},
                        Case{"no-extension", "a\nb"}, Case{"empty.json", ""}}) {
    const auto file = dir / c.name;
    ASSERT_TRUE(saveTextFile(file.string(), c.text).isOk()) << c.name;
    EXPECT_EQ(bytesOf(file), c.text) << c.name;
  }
  EXPECT_EQ(bytesOf(dir / "empty.csv").size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(dir / "no-extension.csv"));
}

TEST_F(SaveTextFile, NewFilesFollowTheCreationMask) {
  const mode_t old = umask(022);
  ASSERT_TRUE(saveTextFile((dir / "m.txt").string(), "x").isOk());
  umask(old);
  struct stat info {};
  ASSERT_EQ(stat((dir / "m.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(SaveTextFile, FailuresCarryTheSystemsTextAndNumber) {
  EXPECT_EQ(saveTextFile((dir / "missing" / "a.csv").string(), "x").message(),
            "ファイルの保存に失敗しました: No such file or directory (os error 2)");
  EXPECT_EQ(saveTextFile(dir.string(), "x").message(), "ファイルの保存に失敗しました: Is a directory (os error 21)");

  const auto locked = dir / "locked";
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                           std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  std::filesystem::permissions(dir, std::filesystem::perms::all);  // the child must reach `locked`
  EXPECT_EQ(messageAsUnprivileged((locked / "a.csv").string()),
            "ファイルの保存に失敗しました: Permission denied (os error 13)");
  EXPECT_FALSE(std::filesystem::exists(locked / "a.csv"));
}
