#pragma once
// The host command save_text_file: writes a text to a path the user chose.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "result.hpp"

namespace hoshido::host {

inline constexpr std::string_view kSaveFailed = "ファイルの保存に失敗しました: ";
// Beneath the data folder: notes of saves in progress.
inline constexpr std::string_view kUnfinishedSaves = "unfinished-saves";

// Why a path is refused before anything is written (after kSaveFailed).
namespace save_refusal {
inline constexpr std::string_view kNul = "保存先のパスに使えない文字（NUL）が含まれています";
inline constexpr std::string_view kRelative = "保存先が絶対パスではありません";
inline constexpr std::string_view kNotChosen = "保存先が保存ダイアログで選ばれたものではありません";
inline constexpr std::string_view kNotRegular = "保存先が通常のファイルではありません";
}  // namespace save_refusal

// The paths the save dialog answered in this run and that have not been
// written yet: a page script may write only where the user chose, once.
class SaveTargets {
 public:
  // `journal`: where unfinished saves are noted (see removeUnfinishedSaves).
  explicit SaveTargets(std::filesystem::path journal = {}) : journal_(std::move(journal)) {}
  void allow(std::string path) { paths_.insert(std::move(path)); }
  // True (and forgotten) when `path` was allowed.
  bool take(const std::string& path) { return paths_.erase(path) > 0; }
  const std::filesystem::path& journal() const { return journal_; }

 private:
  std::set<std::string, std::less<>> paths_;
  std::filesystem::path journal_;
};

// Refuses a path with a NUL, a relative path, or one that is neither a regular
// file nor new; otherwise writes `contents` to a temporary file in the same
// folder, flushes it to disk and renames it over `path`, so a failure at any
// point leaves an existing file as it was. An existing file keeps its
// permissions; a new one gets 0666 reduced by the umask. No folder is
// created and no extension added.
// With a `journal` folder, the temporary file is noted there while it exists,
// so one left behind by a killed process can be removed at the next start.
Result saveTextFile(const std::string& path, std::string_view contents, const std::filesystem::path& journal = {});

// Removes the temporary files of saves that never finished (the process was
// killed midway), as noted in `journal`, and the notes themselves.
void removeUnfinishedSaves(const std::filesystem::path& journal);

// The same, for a path that must also be one `targets` allows.
Result saveChosenTextFile(SaveTargets& targets, const std::string& path, std::string_view contents);

}  // namespace hoshido::host
