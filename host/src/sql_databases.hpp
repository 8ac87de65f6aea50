#pragma once
// The shell's SQL facility on SQLite: the one connection "sqlite:hoshido.db"
// opens that file in one folder (the per-user configuration folder).
// Statements take positional placeholders $1, $2, … bound from a JSON list of
// values; rows come back as objects from column name to value. SQLite's own
// error messages pass through unchanged.
//
// The page's SQL reads and writes rows and creates its own tables; it cannot
// open or end transactions, nor leave anything behind that outlives the call
// (triggers, views, dropped or renamed tables). Each call has a time budget
// and an answer-size cap. Not thread-safe: one thread uses one instance, and
// only interrupt() may be called from another.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "result.hpp"

struct sqlite3;

namespace hoshido::host {

// What one call may take. The register's largest reads take well under a
// second and a few megabytes.
struct SqlLimits {
  std::chrono::steady_clock::duration callBudget = std::chrono::seconds(10);
  std::size_t answerCap = 64u << 20;  // bytes of the answer's JSON text, estimated
};

class SqlDatabases {
 public:
  using Limits = SqlLimits;
  explicit SqlDatabases(std::filesystem::path directory, Limits limits = {});
  ~SqlDatabases();
  SqlDatabases(const SqlDatabases&) = delete;
  SqlDatabases& operator=(const SqlDatabases&) = delete;

  // Opens (or reuses) a connection; the result is its handle: the name itself.
  Result load(const std::string& db);
  // [rows affected, last insert id]
  Result execute(const std::string& db, const std::string& query, const nlohmann::json& values);
  // [ {column: value, …}, … ]
  Result select(const std::string& db, const std::string& query, const nlohmann::json& values);
  // Runs a list of {query, values?} in one transaction: all or nothing, and
  // no transaction is left open. [[rows affected, last insert id], …]
  Result batch(const std::string& db, const nlohmann::json& statements);
  // Closes one connection, or all when `db` is empty; true when one was open.
  Result close(const std::optional<std::string>& db);

  // Ends the call running now, if any, at its next step. Any thread.
  void interrupt();

  // Why a call stopped before its end, if the guard stopped it.
  enum class Stop { None, Budget, Interrupted, AnswerTooLarge };
  // What the page's SQL may not do, and the budget of the call running now.
  struct CallGuard {
    bool ownStatement = false;  // the host's own BEGIN/COMMIT/ROLLBACK
    std::chrono::steady_clock::time_point deadline;
    std::uint64_t call = 0;
    std::atomic<std::uint64_t> running{0};
    std::atomic<std::uint64_t> interrupted{0};
    Stop stop = Stop::None;
  };

 private:
  struct Closer {
    void operator()(sqlite3* db) const;
  };
  using Connection = std::unique_ptr<sqlite3, Closer>;

  sqlite3* connection(const std::string& db, std::string& error);
  void beginCall();
  Result failure(const std::string& sqliteMessage) const;
  // Full disk and an unwritable folder in words the user can act on.
  std::string inJapanese(sqlite3* db, const std::string& sqliteMessage) const;
  std::string setAside(const std::filesystem::path& path, const std::string& sqliteMessage) const;

  std::filesystem::path directory_;
  Limits limits_;
  CallGuard guard_;
  sqlite3* current_ = nullptr;  // the connection of the call running now
  std::map<std::string, Connection, std::less<>> open_;
};

}  // namespace hoshido::host
