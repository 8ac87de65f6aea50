#include "sql_databases.hpp"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <ctime>
#include <functional>
#include <system_error>
#include <thread>

#include "locations.hpp"
#include "os_error.hpp"

namespace hoshido::host {

namespace {

constexpr std::string_view kPrefix = "sqlite:";
// The one database of the program; no other file can be made through this facility.
constexpr std::string_view kDatabaseFile = "hoshido.db";

// How long a write waits for another writer before it gives up.
constexpr auto kBusyWait = std::chrono::seconds(5);

constexpr const char* kBudgetExceeded = "データベースの処理に時間がかかりすぎたため中止しました";
constexpr const char* kAnswerTooLarge = "データベースから読み出す量が大きすぎるため中止しました";
constexpr const char* kInterrupted = "プログラムの終了のため、データベースの処理を中止しました";
constexpr const char* kSchemaRefused =
    "not authorized: the schema changes only through CREATE … IF NOT EXISTS and ALTER TABLE … ADD COLUMN";

struct StatementCloser {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// The file name a connection name stands for; "" when it is not acceptable.
std::string fileNameOf(std::string_view db) {
  if (!db.starts_with(kPrefix) || db.substr(kPrefix.size()) != kDatabaseFile) return "";
  return std::string(kDatabaseFile);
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

// Continues while it returns true.
using RowSink = std::function<bool(sqlite3_stmt*)>;

// The statement's words in upper case, past white space and comments, up to `count`.
std::vector<std::string> leadingWords(const char* sql, std::size_t count) {
  std::vector<std::string> words;
  const char* c = sql;
  while (*c && words.size() < count) {
    if (std::isspace(static_cast<unsigned char>(*c))) {
      ++c;
    } else if (c[0] == '-' && c[1] == '-') {
      while (*c && *c != '\n') ++c;
    } else if (c[0] == '/' && c[1] == '*') {
      c += 2;
      while (*c && !(c[0] == '*' && c[1] == '/')) ++c;
      if (*c) c += 2;
    } else {
      std::string word;
      while (*c && !std::isspace(static_cast<unsigned char>(*c)) && *c != '(' && *c != ';') {
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(*c++)));
      }
      if (word.empty()) break;  // a bracket or semicolon: the words we look at are over
      words.push_back(std::move(word));
    }
  }
  return words;
}

// Schema statements of the page: CREATE [UNIQUE] TABLE|INDEX IF NOT EXISTS,
// and ALTER TABLE name ADD [COLUMN]. Anything else that changes the schema
// (and the authorizer refuses the rest: triggers, views, drops) could outlive
// the call and change what later writes do.
bool schemaStatementAllowed(const char* sql) {
  const std::vector<std::string> w = leadingWords(sql, 6);
  if (w.empty()) return true;
  if (w[0] == "CREATE") {
    const std::size_t kind = w.size() > 1 && w[1] == "UNIQUE" ? 2 : 1;
    return w.size() >= kind + 4 && (w[kind] == "TABLE" || w[kind] == "INDEX") && w[kind + 1] == "IF" &&
           w[kind + 2] == "NOT" && w[kind + 3] == "EXISTS";
  }
  if (w[0] == "ALTER") return w.size() >= 4 && w[1] == "TABLE" && w[3] == "ADD";
  return true;
}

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
    if (!schemaStatementAllowed(sqlite3_sql(statement.get()))) return kSchemaRefused;
    if (std::string wrong = bindAll(db, statement.get(), values); !wrong.empty()) return wrong;
    for (;;) {
      const int status = sqlite3_step(statement.get());
      if (status == SQLITE_DONE) break;
      if (status != SQLITE_ROW) return sqlite3_errmsg(db);
      if (!sink(statement.get())) return "answer too large";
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

using CallGuard = SqlDatabases::CallGuard;

// Page SQL stays inside its own database file: no other files (ATTACH,
// VACUUM INTO), no native code (fts3_tokenizer), no weakened durability; it
// neither opens nor ends transactions (the host runs those, see batch) and
// leaves nothing behind that acts on later statements.
int authorize(void* data, int action, const char* first, const char* second, const char*, const char*) {
  const auto* guard = static_cast<const CallGuard*>(data);
  switch (action) {
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT: return guard->ownStatement ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_VTABLE: return SQLITE_DENY;
    case SQLITE_PRAGMA: return pragmaAllowed(first, second) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_FUNCTION:
      for (std::string_view denied : kDeniedFunctions) {
        if (second && sqlite3_stricmp(second, std::string(denied).c_str()) == 0) return SQLITE_DENY;
      }
      return SQLITE_OK;
    default: return SQLITE_OK;
  }
}

// Stops a statement past the call's deadline or when interrupt() was called
// for this call; SQLite calls it every few thousand steps.
int checkBudget(void* data) {
  auto* guard = static_cast<CallGuard*>(data);
  if (guard->interrupted.load() == guard->call) {
    guard->stop = SqlDatabases::Stop::Interrupted;
    return 1;
  }
  if (std::chrono::steady_clock::now() > guard->deadline) {
    guard->stop = SqlDatabases::Stop::Budget;
    return 1;
  }
  return 0;
}

// Waits for another writer like a busy timeout, but gives up when the call is interrupted.
int waitWhileBusy(void* data, int attempts) {
  const auto* guard = static_cast<const CallGuard*>(data);
  constexpr auto kStep = std::chrono::milliseconds(10);
  if (guard->interrupted.load() == guard->call || attempts * kStep >= kBusyWait) return 0;
  std::this_thread::sleep_for(kStep);
  return 1;
}

void harden(sqlite3* db, CallGuard* guard) {
  for (int option : {SQLITE_DBCONFIG_DEFENSIVE}) sqlite3_db_config(db, option, 1, nullptr);
  for (int option : {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION,
                     SQLITE_DBCONFIG_TRUSTED_SCHEMA}) {
    sqlite3_db_config(db, option, 0, nullptr);
  }
  sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_set_authorizer(db, authorize, guard);
  sqlite3_progress_handler(db, 1000, checkBudget, guard);
  sqlite3_busy_handler(db, waitWhileBusy, guard);
}

// The JSON size a column's value will take in an answer, roughly: a blob's
// bytes become numbers of up to four characters each.
std::size_t answerSize(sqlite3_stmt* statement, int column) {
  const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
  return sqlite3_column_type(statement, column) == SQLITE_BLOB ? bytes * 4 : bytes + 8;
}

// The host's own statements (transaction control), past the page's authorizer rules.
std::string runOwn(sqlite3* db, CallGuard& guard, const char* query) {
  guard.ownStatement = true;
  const std::string wrong = run(db, query, nlohmann::json::array(), [](sqlite3_stmt*) { return true; });
  guard.ownStatement = false;
  return wrong;
}

}  // namespace

void SqlDatabases::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SqlDatabases::SqlDatabases(std::filesystem::path directory, Limits limits)
    : directory_(std::move(directory)), limits_(limits) {}
SqlDatabases::~SqlDatabases() = default;

Result SqlDatabases::load(const std::string& db) {
  beginCall();
  if (open_.contains(db)) return Result::ok(db);
  const std::string name = fileNameOf(db);
  if (name.empty()) return Result::error("invalid database name " + db + " (expected sqlite:" + std::string(kDatabaseFile) + ")");

  if (const int error = makePrivateDir(directory_); error != 0) {
    return Result::error("cannot create " + directory_.string() + ": " + osErrorText(error));
  }
  const std::filesystem::path path = directory_ / name;
  sqlite3* raw = nullptr;
  const int status = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection connection(raw);
  if (status != SQLITE_OK) return Result::error(inJapanese(raw, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(status)));

  // Durable: every commit reaches the disk before it is reported, and a
  // killed process or a power cut loses nothing that was committed. The
  // first statements also read the file's header and schema.
  sqlite3_busy_timeout(raw, static_cast<int>(std::chrono::milliseconds(kBusyWait).count()));
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON",
                             "SELECT count(*) FROM sqlite_schema"}) {
    if (std::string wrong = run(raw, pragma, nlohmann::json::array(), [](sqlite3_stmt*) { return true; });
        !wrong.empty()) {
      const int code = sqlite3_errcode(raw);
      if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT) return Result::error(inJapanese(raw, wrong));
      connection.reset();
      return Result::error(setAside(path, wrong));
    }
  }
  harden(raw, &guard_);  // after our own pragmas, before any of the page's SQL
  open_.emplace(db, std::move(connection));
  return Result::ok(db);
}

// A connection the page closed opens again: the register never loses its database.
sqlite3* SqlDatabases::connection(const std::string& db, std::string& error) {
  if (fileNameOf(db).empty()) {
    error = "database " + db + " is not loaded";
    return nullptr;
  }
  if (!open_.contains(db)) {
    if (const Result loaded = load(db); !loaded.isOk()) {
      error = loaded.message();
      return nullptr;
    }
  }
  beginCall();
  current_ = open_.find(db)->second.get();
  return current_;
}

void SqlDatabases::beginCall() {
  guard_.call = guard_.running.fetch_add(1) + 1;
  guard_.deadline = std::chrono::steady_clock::now() + limits_.callBudget;
  guard_.stop = Stop::None;
  guard_.ownStatement = false;
}

void SqlDatabases::interrupt() { guard_.interrupted.store(guard_.running.load()); }

std::string SqlDatabases::inJapanese(sqlite3* db, const std::string& sqliteMessage) const {
  switch (db ? sqlite3_errcode(db) : SQLITE_OK) {
    case SQLITE_FULL: return "ディスクの空き容量が足りないため、データベースに書き込めませんでした: " + sqliteMessage;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return "データフォルダ " + directory_.string() +
             " に書き込めないため、データベースを使えません（フォルダの権限と空き容量を確認してください）: " +
             sqliteMessage;
    default: return sqliteMessage;
  }
}

// A damaged file is moved aside, whole with its journal, so nothing is
// written over it and the next opening starts a fresh database; the message
// says where it went.
std::string SqlDatabases::setAside(const std::filesystem::path& path, const std::string& sqliteMessage) const {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::filesystem::path aside = path.string() + ".damaged-" + stamp;
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  if (error) {
    return "データベースを開けませんでした（ファイルが壊れています）: " + sqliteMessage + "。" + path.string() +
           " をバックアップしてから、バックアップから復元できます。";
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (std::filesystem::exists(path.string() + suffix, ignored)) {
      std::filesystem::rename(path.string() + suffix, aside.string() + suffix, ignored);
    }
  }
  return "データベースを開けませんでした（ファイルが壊れています）: " + sqliteMessage + "。壊れたファイルは " +
         aside.string() + " として残しました。バックアップから復元できます。";
}

Result SqlDatabases::failure(const std::string& sqliteMessage) const {
  switch (guard_.stop) {
    case Stop::Budget: return Result::error(kBudgetExceeded);
    case Stop::Interrupted: return Result::error(kInterrupted);
    case Stop::AnswerTooLarge: return Result::error(kAnswerTooLarge);
    case Stop::None: break;
  }
  return Result::error(inJapanese(current_, sqliteMessage));
}

Result SqlDatabases::execute(const std::string& db, const std::string& query, const nlohmann::json& values) {
  std::string error;
  sqlite3* connection = this->connection(db, error);
  if (!connection) return Result::error(error);
  const sqlite3_int64 before = sqlite3_total_changes64(connection);
  if (std::string wrong = run(connection, query, values, [](sqlite3_stmt*) { return true; }); !wrong.empty()) {
    return failure(wrong);
  }
  return Result::ok({sqlite3_total_changes64(connection) - before, sqlite3_last_insert_rowid(connection)});
}

Result SqlDatabases::batch(const std::string& db, const nlohmann::json& statements) {
  if (!statements.is_array()) return Result::error("statements must be a list");
  for (const nlohmann::json& statement : statements) {
    if (!statement.is_object() || !statement.contains("query") || !statement["query"].is_string() ||
        (statement.contains("values") && !statement["values"].is_array() && !statement["values"].is_null())) {
      return Result::error("each statement must be {query: string, values?: list}");
    }
  }
  std::string error;
  sqlite3* connection = this->connection(db, error);
  if (!connection) return Result::error(error);
  if (std::string wrong = runOwn(connection, guard_, "BEGIN IMMEDIATE"); !wrong.empty()) return failure(wrong);
  nlohmann::json answers = nlohmann::json::array();
  std::string wrong;
  for (std::size_t index = 0; index < statements.size() && wrong.empty(); ++index) {
    const nlohmann::json& statement = statements[index];
    const auto values = statement.contains("values") && statement["values"].is_array() ? statement["values"]
                                                                                         : nlohmann::json::array();
    const sqlite3_int64 before = sqlite3_total_changes64(connection);
    wrong = run(connection, statement["query"].get_ref<const std::string&>(), values,
                [](sqlite3_stmt*) { return true; });
    if (wrong.empty()) {
      answers.push_back({sqlite3_total_changes64(connection) - before, sqlite3_last_insert_rowid(connection)});
    } else {
      const Result refused = failure(wrong);
      wrong = "statement " + std::to_string(index + 1) + ": " + refused.message();
    }
  }
  if (wrong.empty()) wrong = runOwn(connection, guard_, "COMMIT");
  if (!wrong.empty()) {
    // The interrupt or the budget stopped the work, not the undoing of it.
    guard_.interrupted.store(0);
    guard_.deadline = std::chrono::steady_clock::time_point::max();
    if (!sqlite3_get_autocommit(connection)) runOwn(connection, guard_, "ROLLBACK");
    return Result::error(wrong);
  }
  return Result::ok(std::move(answers));
}

Result SqlDatabases::select(const std::string& db, const std::string& query, const nlohmann::json& values) {
  std::string error;
  sqlite3* connection = this->connection(db, error);
  if (!connection) return Result::error(error);
  nlohmann::json rows = nlohmann::json::array();
  std::size_t size = 0;
  const std::string wrong = run(connection, query, values, [this, &rows, &size](sqlite3_stmt* statement) {
    // Measured before the row is built: a JSON value costs many times its bytes.
    for (int column = 0; column < sqlite3_column_count(statement); ++column) size += answerSize(statement, column);
    if (size > limits_.answerCap) {
      guard_.stop = Stop::AnswerTooLarge;
      return false;
    }
    nlohmann::json row = nlohmann::json::object();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      row[sqlite3_column_name(statement, column)] = columnValue(statement, column);
    }
    rows.push_back(std::move(row));
    return true;
  });
  if (!wrong.empty()) return failure(wrong);
  return Result::ok(std::move(rows));
}

Result SqlDatabases::close(const std::optional<std::string>& db) {
  beginCall();
  current_ = nullptr;
  if (!db) {
    const bool any = !open_.empty();
    open_.clear();
    return Result::ok(any);
  }
  return Result::ok(open_.erase(*db) > 0);
}

}  // namespace hoshido::host
