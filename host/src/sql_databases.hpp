#pragma once
// The shell's SQL facility on SQLite: connections named "sqlite:<file>" open
// the file in one folder (the per-user configuration folder). Statements take
// positional placeholders $1, $2, … bound from a JSON list of values; rows
// come back as objects from column name to value. SQLite's own error messages
// pass through unchanged. Not thread-safe: one thread uses one instance.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "result.hpp"

struct sqlite3;

namespace hoshido::host {

class SqlDatabases {
 public:
  explicit SqlDatabases(std::filesystem::path directory);
  ~SqlDatabases();
  SqlDatabases(const SqlDatabases&) = delete;
  SqlDatabases& operator=(const SqlDatabases&) = delete;

  // Opens (or reuses) a connection; the result is its handle: the name itself.
  Result load(const std::string& db);
  // [rows affected, last insert id]
  Result execute(const std::string& db, const std::string& query, const nlohmann::json& values);
  // [ {column: value, …}, … ]
  Result select(const std::string& db, const std::string& query, const nlohmann::json& values);
  // Closes one connection, or all when `db` is empty; true when one was open.
  Result close(const std::optional<std::string>& db);

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  using Connection = std::unique_ptr<sqlite3, Closer>;

  sqlite3* connection(const std::string& db, std::string& error) const;

  std::filesystem::path directory_;
  std::map<std::string, Connection, std::less<>> open_;
};

}  // namespace hoshido::host
