#pragma once
// The host command save_text_file: writes a text to a path the user chose.
#include <string>
#include <string_view>

#include "result.hpp"

namespace hoshido::host {

inline constexpr std::string_view kSaveFailed = "ファイルの保存に失敗しました: ";

// Creates or truncates `path` and writes the bytes of `contents` in place: no
// folder is created, no extension added, no temporary file or backup made.
Result saveTextFile(const std::string& path, std::string_view contents);

}  // namespace hoshido::host
