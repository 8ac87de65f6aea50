/*
 * Tests saveTextFile, which writes text to an absolute path, and saveChosenTextFile, which writes
 * only to paths a SaveTargets has allowed. Each test starts from an emptied scratch folder. Some
 * fork a child so that a resource limit, a fatal signal or a change of user stays out of the test
 * process. Checks cover exact bytes, file modes, the system's error text, refusal of paths that
 * are not regular files, and the journal that lets removeUnfinishedSaves clear a killed save's
 * temporary file.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "file_save.hpp"
#include "scratch_dir.hpp"

using namespace hoshido::host;

namespace {

struct SaveTextFile : ::testing::Test {
  std::filesystem::path dir = scratchDir("hoshido-save-test");
  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
};

// Binary mode, so CR LF pairs and a byte-order mark come back unchanged.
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
    // Group before user: once the user id is no longer root, setgid could no longer succeed. Exit
    // 3 writes nothing, so the caller gets an empty message.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const Result r = saveTextFile(path, "x");
    const std::string text = r.isOk() ? "saved" : r.message();
    (void)!write(pipeFds[1], text.data(), text.size());
    _exit(0);
  }
  close(pipeFds[1]);
  std::string text;
  char buffer[256];
  // Reads until end of file, which comes once the child exits and its write end closes.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  // Reaps the child so no zombie is left behind.
  waitpid(child, nullptr, 0);
  return text;
}

}  // namespace

TEST_F(SaveTextFile, OverwritesALongerFileCompletely) {
  const auto file = dir / "backup.json";
  // The old content is 4096 bytes, far longer than the new text, so any leftover tail would show
  // in the comparison.
  std::ofstream(file) << std::string(4096, 'x');
  ASSERT_TRUE(saveTextFile(file.string(), "{\"名前\":\"山田\"}").isOk());
  EXPECT_EQ(bytesOf(file), "{\"名前\":\"山田\"}");
}

TEST_F(SaveTextFile, WritesExactlyTheGivenBytes) {
  struct Case { const char* name; std::string text; };
  // The first case is only a UTF-8 byte-order mark, which must keep all three bytes. The
  // no-extension case checks that no .csv suffix is added.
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
  // umask is process-wide, so it is restored right after the save. The expected 0644 is 0666 less
  // the 022 mask.
  const mode_t old = umask(022);
  ASSERT_TRUE(saveTextFile((dir / "m.txt").string(), "x").isOk());
  umask(old);
  struct stat info {};
  ASSERT_EQ(stat((dir / "m.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(SaveTextFile, FailuresCarryTheSystemsTextAndNumber) {
  // The message is the Japanese failure prefix, the strerror text, and errno in parentheses; on
  // Linux, 2 is ENOENT and 21 is EISDIR.
  EXPECT_EQ(saveTextFile((dir / "missing" / "a.csv").string(), "x").message(),
            "ファイルの保存に失敗しました: No such file or directory (os error 2)");
  EXPECT_EQ(saveTextFile(dir.string(), "x").message(), "ファイルの保存に失敗しました: Is a directory (os error 21)");

  const auto locked = dir / "locked";
  std::filesystem::create_directory(locked);
  // Read and execute for everyone but no write, so creating a file inside must fail for a non-root
  // user.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                           std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  std::filesystem::permissions(dir, std::filesystem::perms::all);  // the child must reach `locked`
  EXPECT_EQ(messageAsUnprivileged((locked / "a.csv").string()),
            "ファイルの保存に失敗しました: Permission denied (os error 13)");
  EXPECT_FALSE(std::filesystem::exists(locked / "a.csv"));
}

TEST_F(SaveTextFile, AFailedOverwriteLeavesTheOldBytesAndNoTemporaryFile) {
  const auto file = dir / "backup.json";
  const std::string old(1000, 'o');
  std::ofstream(file) << old;
  // A file-size limit makes the write fail partway, as a full disk would.
  const pid_t child = fork();
  if (child == 0) {
    // Left at its default, SIGXFSZ would kill the child. Ignoring it makes the write fail with
    // EFBIG (27) instead, so saveTextFile can report it.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const Result r = saveTextFile(file.string(), std::string(10000, 'n'));
    _exit(!r.isOk() && r.message() == "ファイルの保存に失敗しました: File too large (os error 27)" ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(bytesOf(file), old);
  // Exactly one entry, backup.json: the failed save left no temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(SaveTextFile, AnOverwrittenFileKeepsItsPermissions) {
  const auto file = dir / "private.csv";
  std::ofstream(file) << "old";
  // Mode 0600 is narrower than what the umask gives a new file, so an overwrite that came out with
  // a fresh file's mode would fail the check below.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_TRUE(saveTextFile(file.string(), "new").isOk());
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(bytesOf(file), "new");
}

TEST_F(SaveTextFile, RefusesPathsThatAreNotFilesToWrite) {
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  const std::string prefix(kSaveFailed);
  struct Case { std::string path; std::string_view why; };
  // An empty path counts as relative. The NUL case is built with an explicit length of 2, because
  // a C string would stop at the NUL.
  for (const Case& c : {Case{"relative.txt", save_refusal::kRelative}, Case{"", save_refusal::kRelative},
                        Case{(dir / "a").string() + std::string("\0b", 2), save_refusal::kNul},
                        Case{(dir / "fifo").string(), save_refusal::kNotRegular},
                        Case{"/dev/null", save_refusal::kNotRegular}}) {
    EXPECT_EQ(saveTextFile(c.path, "x").message(), prefix + std::string(c.why)) << c.path;
  }
  // Checked in the working directory, to show the relative path was never resolved against it.
  EXPECT_FALSE(std::filesystem::exists("relative.txt"));
}

TEST_F(SaveTextFile, OnlyAChosenPathIsWrittenAndOnlyOnce) {
  SaveTargets targets;
  const auto chosen = (dir / "名簿.csv").string();
  const std::string notChosen = std::string(kSaveFailed) + std::string(save_refusal::kNotChosen);
  EXPECT_EQ(saveChosenTextFile(targets, chosen, "x").message(), notChosen);
  EXPECT_FALSE(std::filesystem::exists(chosen));
  targets.allow(chosen);
  EXPECT_TRUE(saveChosenTextFile(targets, chosen, "x").isOk());
  // An allowed path serves a single write: refused before allow, accepted once, refused again
  // after. The second attempt leaves the first bytes in place.
  EXPECT_EQ(saveChosenTextFile(targets, chosen, "y").message(), notChosen);
  EXPECT_EQ(bytesOf(chosen), "x");
}

// A save killed midway leaves its temporary file in the user's folder; the
// note kept in the data folder lets the next start remove it, and only it.
TEST_F(SaveTextFile, ATemporaryFileOfAKilledSaveIsRemovedAtTheNextStart) {
  const auto folder = dir / "documents";
  // The journal lives under dir/data, apart from the folder being written to.
  const auto journal = dir / "data" / std::string(kUnfinishedSaves);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "名簿.csv") << "old";
  std::ofstream(folder / ".own.tmp") << "the user's own";
  const pid_t child = fork();
  if (child == 0) {
    // Killed by the file-size signal partway through the write, as by kill -9.
    const rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    saveTextFile((folder / "名簿.csv").string(), std::string(4 << 20, 'n'), journal);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Three entries: the old file, the user's own .tmp file, and the killed save's temporary file.
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);  // the temporary file is there

  // Only the temporary file the journal names is removed. The user's look-alike .tmp stays, the
  // old bytes survive, and the journal ends empty.
  removeUnfinishedSaves(journal);
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(folder)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"名簿.csv", ".own.tmp"}));
  EXPECT_EQ(bytesOf(folder / "名簿.csv"), "old");
  EXPECT_TRUE(std::filesystem::is_empty(journal));
}
