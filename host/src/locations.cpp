/*
 * Works out the per-user folders, creates them owner-only, locks the data folder, checks it can be
 * written, and finds the executable and its resources. dataLocations picks either one redirected
 * root or the XDG folders, and the other functions act on those paths. Failures come back as errno
 * values, a message or an error Result rather than exceptions.
 */
#include "locations.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "config.hpp"
#include "os_error.hpp"

namespace hoshido::host {

namespace {

// An XDG variable counts only when it holds an absolute path.
std::filesystem::path baseDir(const Environment& env, const char* variable, const char* fallbackUnderHome) {
  // A relative or empty value falls back to HOME; with HOME unset or empty the fallback lands
  // under "/".
  if (const char* value = env(variable); value && *value == '/') return value;
  const char* home = env("HOME");
  return std::filesystem::path(home && *home ? home : "/") / fallbackUnderHome;
}

}  // namespace

Environment processEnvironment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

DataLocations dataLocations(const Environment& env) {
  const std::string id(kAppConfig.identifier);
  if (const char* home = env(kDataHomeVariable); kDeveloperSwitches && home && *home) {
    // Made absolute before hashing, so a relative D such as "data" run from /tmp hashes as
    // "/tmp/data" and the id follows the working directory.
    const std::filesystem::path root = std::filesystem::absolute(home);
    // FNV-1a of the folder: a bus name element of letters and digits.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : root.string()) hash = (hash ^ c) * 1099511628211ull;
    char suffix[24];
    // ".data" plus 16 hex digits is 21 characters, which fits the 24-byte buffer with its
    // terminator.
    std::snprintf(suffix, sizeof suffix, ".data%016llx", static_cast<unsigned long long>(hash));
    return {root, root / "webview", root / "cache", id + suffix};
  }
  return {baseDir(env, "XDG_CONFIG_HOME", ".config") / id, baseDir(env, "XDG_DATA_HOME", ".local/share") / id,
          baseDir(env, "XDG_CACHE_HOME", ".cache") / id, id};
}

int makePrivateDir(const std::filesystem::path& dir) {
  std::error_code error;
  // Only the last folder gets mode 0700; parents are made with the default mode, and an error
  // there returns before mkdir.
  if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), error);
  if (error) return error.value();
  if (::mkdir(dir.c_str(), 0700) == 0) return 0;
  if (errno != EEXIST) return errno;
  struct stat info {};
  if (::stat(dir.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  // Only a folder owned by this user is narrowed; a folder owned by someone else is accepted with
  // whatever rights it has.
  if (info.st_uid == ::geteuid() && (info.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return errno;
  return 0;
}

int lockDataFolder(const std::filesystem::path& dir) {
  // The folder itself is locked: no lock file to leave behind or to delete.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  return 0;  // the descriptor stays open: closing it would release the lock
}

std::string dataFolderProblem(const DataLocations& locations) {
  // The folders that hold the user's data; a broken cache shows up where it is used.
  for (const auto& dir : {locations.configDir, locations.webViewDataDir}) {
    // W_OK with X_OK checks that entries can be created in the folder and reached through it.
    if (::access(dir.c_str(), W_OK | X_OK) == 0) continue;
    const int error = errno;
    const std::string why = error == EROFS                    ? "読み取り専用のファイルシステムにあります"
                            : error == EACCES || error == EPERM ? "書き込みの権限がありません"
                            : error == ENOENT                   ? "フォルダを作成できませんでした"
                                                                : osErrorText(error);
    return "データフォルダ " + dir.string() + " に書き込めません（" + why +
           "）。顧客名簿と設定はこのフォルダに保存されます。書き込めるようにしてから、もう一度起動してください。";
  }
  return "";
}

Result executablePath() {
  std::error_code error;
  // On failure the OS error text is returned in the Result instead of a path.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return Result::error(osErrorText(error.value()));
  return Result::ok(path.string());
}

std::filesystem::path resourceDirFor(const std::filesystem::path& executable) {
  const std::filesystem::path dir = executable.parent_path();
  std::error_code ignored;
  if (std::filesystem::is_directory(dir / "resources", ignored)) return dir;
  // E.g. /usr/bin/hoshido gives /usr/share/hoshido; lexically_normal removes the ".." without
  // touching the disk.
  return (dir / ".." / "share" / "hoshido").lexically_normal();
}

}  // namespace hoshido::host
