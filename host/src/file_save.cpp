#include "file_save.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "locations.hpp"
#include "os_error.hpp"

namespace hoshido::host {

namespace {

// The operating system's description, with the cause in words first where
// the user can do something about it.
Result failed(int error) {
  const char* cause = error == ENOSPC || error == EDQUOT ? "ディスクの空き容量が足りません: "
                      : error == EROFS                   ? "読み取り専用の場所には保存できません: "
                                                         : "";
  return Result::error(std::string(kSaveFailed) + cause + osErrorText(error));
}
Result refused(std::string_view why) { return Result::error(std::string(kSaveFailed) + std::string(why)); }

// An open file descriptor that closes itself and, unless kept, removes the
// temporary file it was created as; then its note in the journal.
struct TempFile {
  int fd = -1;
  std::string path;
  bool kept = false;
  std::filesystem::path note;
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!kept && !path.empty()) ::unlink(path.c_str());
    if (!note.empty()) ::unlink(note.c_str());
  }
};

// Creates a new file beside `target` under a name nothing else uses.
int createBeside(const std::filesystem::path& target, TempFile& temp) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = "." + target.filename().string() + "." + std::to_string(random()) + ".tmp";
    const std::string path = (target.parent_path() / name).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temp.fd = fd;
      temp.path = path;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int writeAll(int fd, std::string_view contents) {
  std::size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A write that accepts nothing would loop forever; report it as no space.
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

constexpr std::string_view kNoteExtension = ".unfinished";

// Notes the temporary file's path in the journal before any content is written.
void noteInJournal(const std::filesystem::path& journal, TempFile& temp) {
  if (journal.empty() || makePrivateDir(journal) != 0) return;
  const std::filesystem::path note = journal / (std::filesystem::path(temp.path).filename().string() +
                                                std::string(kNoteExtension));
  const int fd = ::open(note.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written = writeAll(fd, temp.path) == 0;
  ::close(fd);
  if (written) temp.note = note;
  else ::unlink(note.c_str());
}

int syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace

Result saveTextFile(const std::string& path, std::string_view contents, const std::filesystem::path& journal) {
  if (path.find('\0') != std::string::npos) return refused(save_refusal::kNul);
  if (path.empty() || path.front() != '/') return refused(save_refusal::kRelative);

  // A link chosen in the dialog stands for the file it names: replace that.
  std::filesystem::path target = path;
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return failed(errno);
  if (exists) {
    if (S_ISDIR(existing.st_mode)) return failed(EISDIR);
    if (!S_ISREG(existing.st_mode)) return refused(save_refusal::kNotRegular);
    // Replacing by rename would bypass the file's own write protection.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return failed(errno);
    std::error_code error;
    target = std::filesystem::canonical(path, error);
    if (error) return failed(error.value());
  }

  TempFile temp;
  if (const int error = createBeside(target, temp); error != 0) return failed(error);
  noteInJournal(journal, temp);
  if (exists) {
    (void)!::fchown(temp.fd, existing.st_uid, existing.st_gid);  // only possible for the owner's own group
    if (::fchmod(temp.fd, existing.st_mode & 07777) != 0) return failed(errno);
  }
  if (const int error = writeAll(temp.fd, contents); error != 0) return failed(error);
  if (::fsync(temp.fd) != 0) return failed(errno);
  const int fd = temp.fd;
  temp.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) return failed(errno);
  if (::rename(temp.path.c_str(), target.c_str()) != 0) return failed(errno);
  temp.kept = true;
  // The rename itself must reach the disk before the save counts as done.
  if (const int error = syncFolder(target.parent_path()); error != 0) return failed(error);
  return Result::ok();
}

Result saveChosenTextFile(SaveTargets& targets, const std::string& path, std::string_view contents) {
  if (path.find('\0') != std::string::npos) return refused(save_refusal::kNul);
  if (path.empty() || path.front() != '/') return refused(save_refusal::kRelative);
  if (!targets.take(path)) return refused(save_refusal::kNotChosen);
  return saveTextFile(path, contents, targets.journal());
}

void removeUnfinishedSaves(const std::filesystem::path& journal) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(journal, error)) {
    if (entry.path().extension() != kNoteExtension) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string temp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only a file named as this program names its temporary files.
    const std::string name = std::filesystem::path(temp).filename().string();
    if (!temp.empty() && temp.front() == '/' && name.starts_with(".") && name.ends_with(".tmp") &&
        name + std::string(kNoteExtension) == entry.path().filename().string()) {
      ::unlink(temp.c_str());
    }
    std::filesystem::remove(entry.path(), error);
  }
}

}  // namespace hoshido::host
