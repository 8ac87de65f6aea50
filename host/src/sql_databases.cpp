#include "sql_databases.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <system_error>

#include "locations.hpp"
#include "os_error.hpp"

namespace hoshido::host {

namespace {

constexpr std::string_view kPrefix = "sqlite:";

struct StatementCloser {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// The file name a connection name stands for; "" when it is not acceptable.
// Only plain names inside the folder (and ":memory:") are allowed.
std::string fileNameOf(std::string_view db) {
  if (!db.starts_with(kPrefix)) return "";
  const std::string_view name = db.substr(kPrefix.size());
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return "";
  }
  return std::string(name);
}

// The value number a placeholder stands for: $N → N, ?N → N, ? → its position.
// 0 for named forms (:a, @a, $a), which this facility does not bind.
int valueNumber(sqlite3_stmt* statement, int index) {
  const char* name = sqlite3_bind_parameter_name(statement, index);
  if (!name) return index;
  if ((name[0] != '$' && name[0] != '?') || name[1] == '\0') return 0;
  int number = 0;
  for (const char* c = name + 1; *c; ++c) {
    if (*c < '0' || *c > '9' || number > 100000) return 0;
    number = number * 10 + (*c - '0');
  }
  return number;
}

int bindValue(sqlite3_stmt* statement, int index, const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return sqlite3_bind_null(statement, index);
    case nlohmann::json::value_t::boolean: return sqlite3_bind_int64(statement, index, value.get<bool>() ? 1 : 0);
    case nlohmann::json::value_t::number_integer:
      return sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
      const auto number = value.get<std::uint64_t>();
      if (number <= static_cast<std::uint64_t>(INT64_MAX)) {
        return sqlite3_bind_int64(statement, index, static_cast<std::int64_t>(number));
      }
      return sqlite3_bind_double(statement, index, static_cast<double>(number));
    }
    case nlohmann::json::value_t::number_float: return sqlite3_bind_double(statement, index, value.get<double>());
    case nlohmann::json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    default: return SQLITE_MISMATCH;
  }
}

// Binds every placeholder of one statement; "" or what went wrong.
std::string bindAll(sqlite3* db, sqlite3_stmt* statement, const nlohmann::json& values) {
  const int count = sqlite3_bind_parameter_count(statement);
  for (int index = 1; index <= count; ++index) {
    const int number = valueNumber(statement, index);
    const char* name = sqlite3_bind_parameter_name(statement, index);
    if (number == 0) return std::string("unsupported placeholder ") + name + " (use $1, $2, …)";
    if (static_cast<std::size_t>(number) > values.size()) {
      return "no value for placeholder $" + std::to_string(number) + " (" + std::to_string(values.size()) +
             " given)";
    }
    const int status = bindValue(statement, index, values[number - 1]);
    if (status == SQLITE_MISMATCH) {
      return "value " + std::to_string(number) + " is " + values[number - 1].type_name() +
             "; only text, numbers, booleans and null can be bound";
    }
    if (status != SQLITE_OK) return sqlite3_errmsg(db);
  }
  return "";
}

nlohmann::json columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
      return nlohmann::json(std::vector<std::uint8_t>(bytes, bytes + sqlite3_column_bytes(statement, column)));
    }
    default: return nullptr;
  }
}

using RowSink = std::function<void(sqlite3_stmt*)>;

// Runs every statement of `query` in turn, handing each result row to `sink`.
std::string run(sqlite3* db, const std::string& query, const nlohmann::json& values, const RowSink& sink) {
  if (!values.is_array()) return "values must be a list";
  // SQLite stops reading at a NUL, so the text after it would never be consumed.
  if (query.find('\0') != std::string::npos) return "query contains a NUL character";
  if (query.size() > static_cast<std::size_t>(INT32_MAX)) return "query is too long";
  const char* rest = query.c_str();
  const char* end = rest + query.size();
  while (rest < end) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, rest, static_cast<int>(end - rest), &raw, &tail) != SQLITE_OK) {
      return sqlite3_errmsg(db);
    }
    Statement statement(raw);
    if (!tail || tail <= rest) break;  // nothing consumed: nothing more can be
    rest = tail;
    if (!statement) continue;  // only whitespace or a comment was left
    if (std::string wrong = bindAll(db, statement.get(), values); !wrong.empty()) return wrong;
    for (;;) {
      const int status = sqlite3_step(statement.get());
      if (status == SQLITE_DONE) break;
      if (status != SQLITE_ROW) return sqlite3_errmsg(db);
      sink(statement.get());
    }
  }
  return "";
}

// Pragmas the page may use: reading the schema and its own version number.
// Those marked read-only may be queried but not set.
struct AllowedPragma {
  std::string_view name;
  bool readOnly;
};
constexpr AllowedPragma kAllowedPragmas[] = {
    {"user_version", false},     {"table_info", false},   {"table_xinfo", false},   {"table_list", false},
    {"index_list", false},       {"index_info", false},   {"index_xinfo", false},   {"foreign_key_list", false},
    {"foreign_key_check", false}, {"integrity_check", false}, {"quick_check", false},
    {"schema_version", true},    {"data_version", true},  {"journal_mode", true},   {"synchronous", true},
    {"foreign_keys", true},      {"page_size", true},     {"page_count", true},     {"freelist_count", true},
    {"encoding", true},
};

// Functions that reach native code or files outside the data folder.
constexpr std::string_view kDeniedFunctions[] = {"fts3_tokenizer", "load_extension", "fts5"};

bool pragmaAllowed(const char* name, const char* argument) {
  if (!name) return false;
  for (const AllowedPragma& pragma : kAllowedPragmas) {
    if (sqlite3_stricmp(name, std::string(pragma.name).c_str()) == 0) return !pragma.readOnly || !argument;
  }
  return false;
}

// Page SQL stays inside its own database file: no other files (ATTACH,
// VACUUM INTO), no native code (fts3_tokenizer), no weakened durability.
int authorize(void*, int action, const char* first, const char* second, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH: return SQLITE_DENY;
    case SQLITE_PRAGMA: return pragmaAllowed(first, second) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_FUNCTION:
      for (std::string_view denied : kDeniedFunctions) {
        if (second && sqlite3_stricmp(second, std::string(denied).c_str()) == 0) return SQLITE_DENY;
      }
      return SQLITE_OK;
    default: return SQLITE_OK;
  }
}

void harden(sqlite3* db) {
  for (int option : {SQLITE_DBCONFIG_DEFENSIVE}) sqlite3_db_config(db, option, 1, nullptr);
  for (int option : {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION,
                     SQLITE_DBCONFIG_TRUSTED_SCHEMA}) {
    sqlite3_db_config(db, option, 0, nullptr);
  }
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_set_authorizer(db, authorize, nullptr);
}

}  // namespace

void SqlDatabases::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SqlDatabases::SqlDatabases(std::filesystem::path directory) : directory_(std::move(directory)) {}
SqlDatabases::~SqlDatabases() = default;

Result SqlDatabases::load(const std::string& db) {
  if (open_.contains(db)) return Result::ok(db);
  const std::string name = fileNameOf(db);
  if (name.empty()) return Result::error("invalid database name " + db + " (expected sqlite:<file name>)");

  std::string path = name;
  if (name != ":memory:") {
    if (const int error = makePrivateDir(directory_); error != 0) {
      return Result::error("cannot create " + directory_.string() + ": " + osErrorText(error));
    }
    path = (directory_ / name).string();
  }
  sqlite3* raw = nullptr;
  const int status = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection connection(raw);
  if (status != SQLITE_OK) return Result::error(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(status));

  // Durable: every commit reaches the disk before it is reported, and a
  // killed process or a power cut loses nothing that was committed.
  sqlite3_busy_timeout(raw, 5000);
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
    if (std::string wrong = run(raw, pragma, nlohmann::json::array(), [](sqlite3_stmt*) {}); !wrong.empty()) {
      return Result::error(wrong);
    }
  }
  harden(raw);  // after our own pragmas, before any of the page's SQL
  open_.emplace(db, std::move(connection));
  return Result::ok(db);
}

sqlite3* SqlDatabases::connection(const std::string& db, std::string& error) const {
  const auto found = open_.find(db);
  if (found != open_.end()) return found->second.get();
  error = "database " + db + " is not loaded";
  return nullptr;
}

Result SqlDatabases::execute(const std::string& db, const std::string& query, const nlohmann::json& values) {
  std::string error;
  sqlite3* connection = this->connection(db, error);
  if (!connection) return Result::error(error);
  const sqlite3_int64 before = sqlite3_total_changes64(connection);
  if (std::string wrong = run(connection, query, values, [](sqlite3_stmt*) {}); !wrong.empty()) {
    return Result::error(wrong);
  }
  return Result::ok({sqlite3_total_changes64(connection) - before, sqlite3_last_insert_rowid(connection)});
}

Result SqlDatabases::select(const std::string& db, const std::string& query, const nlohmann::json& values) {
  std::string error;
  sqlite3* connection = this->connection(db, error);
  if (!connection) return Result::error(error);
  nlohmann::json rows = nlohmann::json::array();
  const std::string wrong = run(connection, query, values, [&rows](sqlite3_stmt* statement) {
    nlohmann::json row = nlohmann::json::object();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      row[sqlite3_column_name(statement, column)] = columnValue(statement, column);
    }
    rows.push_back(std::move(row));
  });
  if (!wrong.empty()) return Result::error(wrong);
  return Result::ok(std::move(rows));
}

Result SqlDatabases::close(const std::optional<std::string>& db) {
  if (!db) {
    const bool any = !open_.empty();
    open_.clear();
    return Result::ok(any);
  }
  return Result::ok(open_.erase(*db) > 0);
}

}  // namespace hoshido::host
