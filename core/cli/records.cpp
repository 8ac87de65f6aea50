/*
 * Reads client records one line at a time, from --file opened in binary mode or from standard
 * input, counting lines from 1 for error messages.
 */
#include "cli/records.hpp"

#include <fstream>
#include <iostream>
#include <string>

namespace hoshido::cli {

std::vector<Json> readClientRecords(const Args& args) {
  std::ifstream file;
  const auto path = optionalArg(args, "file");
  if (path) {
    file.open(*path, std::ios::binary);
    if (!file) throw UsageError{"顧客ファイルを開けません: " + *path};
  }
  std::istream& in = path ? static_cast<std::istream&>(file) : std::cin;
  std::vector<Json> records;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Whitespace-only lines, such as a lone "\r" from CRLF files, are skipped but still counted.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    Json record = Json::parse(line, nullptr, false);
    if (!record.is_object()) throw UsageError{std::to_string(number) + "行目: 顧客の記録（JSONオブジェクト）ではありません"};
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace hoshido::cli
