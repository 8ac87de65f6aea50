/*
 * Tests SqlDatabases, the register that opens the page's sqlite:hoshido.db under a data folder and
 * returns each query's outcome as a Result holding JSON. The Sql fixture clears the scratch tree
 * and loads the one accepted name before each test. Its exec, rows and error helpers go through
 * execute or select, so an unexpected failure both fails the test and yields an empty value. The
 * tests cover name checking, folder permissions, durability settings, numbered placeholders, type
 * mapping, SQLite messages passed through, statements refused as "not authorized", all-or-nothing
 * batches, time and size limits, interrupts, survival of a killed writer, and damaged files.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "sql_databases.hpp"
#include "scratch_dir.hpp"

using namespace hoshido::host;
using nlohmann::json;

namespace {

// The only name load accepts; every refused name gets a message naming this one.
const std::string kDb = "sqlite:hoshido.db";

struct Sql : ::testing::Test {
  // The database folder sits one level below the scratch root, so SetUp removes it along with its
  // parent and each test starts with load creating it.
  std::filesystem::path dir = scratchDir("hoshido-sql-test") / "app.hoshido";
  std::unique_ptr<SqlDatabases> sql;

  void SetUp() override {
    std::filesystem::remove_all(dir.parent_path());
    // load must succeed before other calls; select on a name never loaded fails with "is not
    // loaded".
    sql = std::make_unique<SqlDatabases>(dir);
    ASSERT_TRUE(sql->load(kDb).isOk());
  }
  // For a single INSERT, execute's value is a pair such as [1, 1]: the rows changed and the last
  // row id.
  json exec(const std::string& query, const json& values = json::array()) {
    const Result r = sql->execute(kDb, query, values);
    EXPECT_TRUE(r.isOk()) << query << ": " << (r.isOk() ? "" : r.message());
    return r.isOk() ? r.value() : json();
  }
  json rows(const std::string& query, const json& values = json::array()) {
    const Result r = sql->select(kDb, query, values);
    EXPECT_TRUE(r.isOk()) << query << ": " << (r.isOk() ? "" : r.message());
    return r.isOk() ? r.value() : json();
  }
  // Returns "(ok)" on success, so a comparison against an expected message fails visibly instead
  // of matching an empty string.
  std::string error(const std::string& query, const json& values = json::array()) {
    const Result r = sql->select(kDb, query, values);
    return r.isOk() ? "(ok)" : r.message();
  }
};

}  // namespace

TEST_F(Sql, LoadCreatesTheFolderAndFileAndIsDurable) {
  EXPECT_TRUE(std::filesystem::exists(dir / "hoshido.db"));
  EXPECT_EQ(sql->load(kDb).value(), kDb);  // a second load reuses the connection
  // Load sets WAL journaling and synchronous 2 (FULL). The killed-writer test below relies on
  // these.
  EXPECT_EQ(rows("PRAGMA journal_mode"), json::parse(R"([{"journal_mode":"wal"}])"));
  EXPECT_EQ(rows("PRAGMA synchronous"), json::parse(R"([{"synchronous":2}])"));  // FULL
  // Missing prefix, empty name, parent path, absolute path, subfolder, other scheme, hidden file,
  // SQLite side file and in-memory name are all refused with the same message.
  for (const char* bad : {"hoshido.db", "sqlite:", "sqlite:../x.db", "sqlite:/etc/x.db", "sqlite:a/b.db", "mysql:x",
                          "sqlite:.hidden.db", "sqlite:hoshido.db-journal", "sqlite::memory:"}) {
    const Result r = sql->load(bad);
    ASSERT_FALSE(r.isOk()) << bad;
    EXPECT_EQ(r.message(), std::string("invalid database name ") + bad + " (expected sqlite:hoshido.db)");
  }
  // Exactly three entries show that none of the refused names created a file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 3);  // the file, its -wal and -shm
}

TEST_F(Sql, TheDataFolderIsTheOwnersAlone) {
  // Masking with perms::all drops everything but permission bits; only the owner's read, write and
  // search remain.
  EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  std::filesystem::permissions(dir, std::filesystem::perms::all);  // made by an older version
  // A new register loading over the widened folder sets it back to owner-only, so permissions are
  // corrected at load and not only at creation.
  SqlDatabases again(dir);
  ASSERT_TRUE(again.load(kDb).isOk());
  EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST_F(Sql, ThePagesOwnSchemaWorkStillRuns) {
  exec("CREATE TABLE IF NOT EXISTS customers (id TEXT PRIMARY KEY, name TEXT NOT NULL)");
  exec("CREATE INDEX IF NOT EXISTS idx_name ON customers(name)");
  // Adding a column with a default is allowed, and user_version can be written. Changing
  // journal_mode is refused, so the page can number its schema without changing how the file is
  // written.
  exec("ALTER TABLE customers ADD COLUMN tags TEXT NOT NULL DEFAULT '{}'");
  exec("PRAGMA user_version = 3");
  EXPECT_EQ(rows("PRAGMA user_version"), json::parse(R"([{"user_version":3}])"));
  EXPECT_EQ(rows("PRAGMA table_info(customers)").size(), 3u);
  // $1 and $2 take the array's first and second values; non-ASCII text round-trips unchanged.
  exec("INSERT INTO customers (id, name) VALUES ($1, $2)", {"a", "星"});
  EXPECT_EQ(rows("SELECT name FROM customers"), json::parse(R"([{"name":"星"}])"));
  EXPECT_EQ(error("PRAGMA journal_mode=DELETE"), "not authorized");
}

TEST_F(Sql, PlaceholdersBindByNumberWhereverTheyStand) {
  exec("CREATE TABLE IF NOT EXISTS t (a, b, c)");
  // Binding follows the number, not the position: $3, written first, takes "three". The result is
  // one change with last row id 1.
  EXPECT_EQ(exec("INSERT INTO t (c, a, b) VALUES ($3, $1, $2)", {"one", "two", "three"}), json::array({1, 1}));
  EXPECT_EQ(rows("SELECT a, b, c FROM t WHERE a = $1 OR c = $1", {"one"}),
            json::parse(R"([{"a":"one","b":"two","c":"three"}])"));
  // A number may repeat and appear out of order; $2 gives 2 both times.
  EXPECT_EQ(rows("SELECT $2 AS x, $1 AS y, $2 AS z", {1, 2}), json::parse(R"([{"x":2,"y":1,"z":2}])"));
  // Bare ? takes values in order of appearance.
  EXPECT_EQ(rows("SELECT ? AS p, ? AS q", {"p", "q"}), json::parse(R"([{"p":"p","q":"q"}])"));
  // A placeholder beyond the array fails before running, and the message gives the count supplied.
  EXPECT_EQ(error("SELECT $3", {1, 2}), "no value for placeholder $3 (2 given)");
  // Named placeholders are refused even when a value is supplied.
  EXPECT_EQ(error("SELECT :name", {1}), "unsupported placeholder :name (use $1, $2, …)");
}

TEST_F(Sql, ValuesKeepTheirTypes) {
  exec("CREATE TABLE IF NOT EXISTS v (x)");
  // Text, a millisecond-scale integer, a negative, a real, null, a boolean, empty text, and
  // 2^53+1, which a double cannot hold exactly.
  const json values = {"鑑定 ✦", 1712345678901LL, -7, 2.5, nullptr, true, "", 9007199254740993LL};
  for (const json& value : values) exec("INSERT INTO v VALUES ($1)", json::array({value}));
  // true comes back as integer 1, and the last value stays exact, so integers are not converted to
  // double on the way in or out.
  const json got = rows("SELECT x, typeof(x) AS t FROM v ORDER BY rowid");
  const json expected = json::parse(R"([
    {"x":"鑑定 ✦","t":"text"}, {"x":1712345678901,"t":"integer"}, {"x":-7,"t":"integer"},
    {"x":2.5,"t":"real"}, {"x":null,"t":"null"}, {"x":1,"t":"integer"}, {"x":"","t":"text"},
    {"x":9007199254740993,"t":"integer"}])");
  EXPECT_EQ(got, expected);
  // Blobs come back as arrays of byte values.
  EXPECT_EQ(rows("SELECT x'00ff' AS b"), json::parse(R"([{"b":[0,255]}])"));
  // A nested array cannot be bound, and the message numbers values from 1.
  const Result r = sql->execute(kDb, "INSERT INTO v VALUES ($1)", json::array({json::array({1})}));
  ASSERT_FALSE(r.isOk());
  EXPECT_EQ(r.message(), "value 1 is array; only text, numbers, booleans and null can be bound");
}

TEST_F(Sql, SqliteMessagesPassThroughUnchanged) {
  exec("CREATE TABLE IF NOT EXISTS c (id TEXT PRIMARY KEY, g TEXT CHECK (g IN ('male','female')))");
  exec("INSERT INTO c VALUES ('a', 'male')");
  struct Case { const char* query; json values; const char* message; };
  for (const Case& c : {
           // Each message is SQLite's own text, with no code or prefix added.
           Case{"SELEC 1", json::array(), "near \"SELEC\": syntax error"},
           Case{"SELECT * FROM nowhere", json::array(), "no such table: nowhere"},
           Case{"INSERT INTO c VALUES ('a', 'male')", json::array(), "UNIQUE constraint failed: c.id"},
           Case{"INSERT INTO c VALUES ($1, $2)", {"b", "other"}, "CHECK constraint failed: g IN ('male','female')"},
       }) {
    const Result r = sql->execute(kDb, c.query, c.values);
    ASSERT_FALSE(r.isOk()) << c.query;
    EXPECT_EQ(r.message(), c.message);
  }
  // A failing ALTER is what the page ignores when a column already exists.
  exec("ALTER TABLE c ADD COLUMN memo TEXT NOT NULL DEFAULT ''");
  // The first ALTER succeeded, so the identical second one fails with SQLite's duplicate-column
  // text unchanged.
  EXPECT_EQ(sql->execute(kDb, "ALTER TABLE c ADD COLUMN memo TEXT NOT NULL DEFAULT ''", json::array()).message(),
            "duplicate column name: memo");
}

TEST_F(Sql, SeveralStatementsAndUpsertsReportChangesAndLastId) {
  // Both statements in the one call run.
  exec("CREATE TABLE IF NOT EXISTS m (key TEXT PRIMARY KEY, value TEXT NOT NULL); CREATE INDEX IF NOT EXISTS i ON m(value);");
  const std::string upsert = "INSERT INTO m (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  // A fresh upsert reports one change and row id 1.
  EXPECT_EQ(exec(upsert, {"k", "1"}), json::array({1, 1}));
  // The conflicting upsert still counts one change, the update.
  EXPECT_EQ(exec(upsert, {"k", "2"})[0], 1);
  EXPECT_EQ(rows("SELECT value FROM m"), json::parse(R"([{"value":"2"}])"));
  // No rows gives an empty array, not null.
  EXPECT_EQ(rows("SELECT * FROM m WHERE key = 'none'"), json::array());
}

// The page may close its connection; the register must not lose its database.
TEST_F(Sql, AClosedConnectionOpensAgainOnItsNextUse) {
  exec("CREATE TABLE IF NOT EXISTS k (n)");
  // close returns true when it closed an open connection and false when the named one was already
  // closed.
  EXPECT_EQ(sql->close(kDb).value(), true);
  EXPECT_EQ(sql->close(kDb).value(), false);
  // The insert reopens the closed connection by itself.
  exec("INSERT INTO k VALUES (1)");
  // With no name, close still closes the connection the insert reopened and reports true.
  EXPECT_EQ(sql->close(std::nullopt).value(), true);
  // The reopened connection sees the row, so the earlier insert was committed before its
  // connection was closed.
  EXPECT_EQ(rows("SELECT n FROM k"), json::parse(R"([{"n":1}])"));
  // A name that was never loaded is refused, unlike one that was only closed.
  EXPECT_EQ(sql->select("sqlite:other.db", "SELECT 1", json::array()).message(), "database sqlite:other.db is not loaded");
}

// What a page must not do: anything that outlives the call and changes what
// later writes do, or a transaction it might never end.
TEST_F(Sql, PageSqlLeavesNothingBehindThatOutlivesTheCall) {
  exec("CREATE TABLE IF NOT EXISTS customers (id TEXT PRIMARY KEY, name TEXT NOT NULL)");
  // The message for schema statements that are not one of the two allowed forms.
  const std::string schema = "not authorized: the schema changes only through CREATE … IF NOT EXISTS and ALTER TABLE … ADD COLUMN";
  struct Case { const char* query; std::string message; };
  for (const Case& c : {
           // Transaction control, triggers in either case, views, temp and virtual tables, and
           // drops are refused plainly. A new table without IF NOT EXISTS, a rename or a dropped
           // column gets the schema message. Comments before and inside CREATE do not hide it. A
           // refused BEGIN IMMEDIATE also blocks the INSERT that follows it in the same call.
           Case{"BEGIN", "not authorized"},
           Case{"BEGIN IMMEDIATE; INSERT INTO customers VALUES ('x', 'x')", "not authorized"},
           Case{"SAVEPOINT s", "not authorized"},
           Case{"COMMIT", "not authorized"},
           Case{"CREATE TRIGGER IF NOT EXISTS x BEFORE INSERT ON customers BEGIN SELECT RAISE(IGNORE); END", "not authorized"},
           Case{"create temp trigger x before insert on customers begin select raise(ignore); end", "not authorized"},
           Case{"CREATE VIEW v AS SELECT 1", "not authorized"},
           Case{"CREATE TABLE customers2 (id)", schema},
           Case{"CREATE TEMP TABLE IF NOT EXISTS t (x)", "not authorized"},
           Case{"/* a */ CREATE -- b\n INDEX i ON customers(name)", schema},
           Case{"DROP TABLE customers", "not authorized"},
           Case{"DROP TABLE IF EXISTS customers", "not authorized"},
           Case{"ALTER TABLE customers RENAME TO old", schema},
           Case{"ALTER TABLE customers DROP COLUMN name", schema},
           Case{"CREATE VIRTUAL TABLE IF NOT EXISTS f USING fts4(x)", "not authorized"},
       }) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(sql->execute(kDb, c.query, json::array()).message(), c.message);
  }
  // A registration afterwards is stored, outside any transaction, and stays stored.
  exec("INSERT INTO customers VALUES ($1, $2)", {"a", "星"});
  // A new register reopens the file, so the row must have been committed and not held by a
  // transaction a refused statement left open.
  sql = std::make_unique<SqlDatabases>(dir);
  ASSERT_TRUE(sql->load(kDb).isOk());
  EXPECT_EQ(rows("SELECT id FROM customers"), json::parse(R"([{"id":"a"}])"));
  // No trigger or view reached the schema.
  EXPECT_EQ(rows("SELECT count(*) AS n FROM sqlite_master WHERE type IN ('trigger', 'view')"),
            json::parse(R"([{"n":0}])"));
}

TEST_F(Sql, ABatchStoresAllOrNothingAndLeavesNoTransactionOpen) {
  exec("CREATE TABLE IF NOT EXISTS b (id TEXT PRIMARY KEY, n INTEGER)");
  // One pair per statement. [1,1] is one insert with id 1. [2,3] is two rows with last id 3. The
  // update changes b and c (2 rows) while the last id stays 3.
  const Result stored = sql->batch(kDb, json::parse(R"j([
      {"query": "INSERT INTO b VALUES ($1, $2)", "values": ["a", 1]},
      {"query": "INSERT INTO b VALUES ('b', 2), ('c', 3)"},
      {"query": "UPDATE b SET n = n + 10 WHERE n > $1", "values": [1]}])j"));
  ASSERT_TRUE(stored.isOk()) << stored.message();
  EXPECT_EQ(stored.value(), json::parse("[[1,1],[2,3],[2,3]]"));

  struct Case { const char* statements; std::string message; };
  for (const Case& c : {
           // Each failure names its statement from 1. The insert of 'd' in the first statement is
           // undone, as the final table without 'd' shows.
           Case{R"j([{"query": "INSERT INTO b VALUES ('d', 4)"}, {"query": "INSERT INTO b VALUES ('a', 5)"}])j",
                "statement 2: UNIQUE constraint failed: b.id"},
           Case{R"j([{"query": "INSERT INTO b VALUES ('d', 4)"}, {"query": "COMMIT"}])j", "statement 2: not authorized"},
           Case{R"j([{"query": "INSERT INTO b VALUES ('d', 4)"}, {"query": "SELECT $2", "values": [1]}])j",
                "statement 2: no value for placeholder $2 (1 given)"},
           Case{R"j([{"query": 1}])j", "each statement must be {query: string, values?: list}"},
       }) {
    SCOPED_TRACE(c.statements);
    EXPECT_EQ(sql->batch(kDb, json::parse(c.statements)).message(), c.message);
  }
  EXPECT_EQ(rows("SELECT id, n FROM b ORDER BY id"),
            json::parse(R"j([{"id":"a","n":1},{"id":"b","n":12},{"id":"c","n":13}])j"));
  // An empty batch succeeds with an empty array.
  EXPECT_EQ(sql->batch(kDb, json::array()).value(), json::array());
  // No transaction is left open: another connection can write at once.
  SqlDatabases other(dir, {.callBudget = std::chrono::seconds(1)});
  ASSERT_TRUE(other.load(kDb).isOk());
  EXPECT_TRUE(other.execute(kDb, "INSERT INTO b VALUES ('z', 0)", json::array()).isOk());
}

// Work that would not end, or an answer too large to hold, is stopped with a
// message, and the next call runs normally.
TEST_F(Sql, EachCallIsBoundInTimeAndAnswerSize) {
  // Limits of 300 ms per call and 1 << 20 = 1048576 bytes per answer.
  sql = std::make_unique<SqlDatabases>(dir, SqlDatabases::Limits{std::chrono::milliseconds(300), 1u << 20});
  ASSERT_TRUE(sql->load(kDb).isOk());
  // An unbounded recursive query never ends by itself, so only the time limit stops it.
  const std::string endless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";
  EXPECT_EQ(error(endless), "データベースの処理に時間がかかりすぎたため中止しました");
  // Inside a batch, the same message is prefixed with the statement number.
  EXPECT_EQ(sql->batch(kDb, json::array({{{"query", endless}}})).message(),
            "statement 1: データベースの処理に時間がかかりすぎたため中止しました");
  // A single 20 MB blob exceeds the 1 MiB answer limit.
  EXPECT_EQ(error("SELECT zeroblob(20000000) AS b"), "データベースから読み出す量が大きすぎるため中止しました");
  // 100000 rows of 100 characters each come to about 10 MB, so the limit counts the whole answer,
  // not one value.
  EXPECT_EQ(error("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 100000) "
                  "SELECT printf('%.100c', 'x') FROM c"),
            "データベースから読み出す量が大きすぎるため中止しました");
  // The connection stays usable after each abort.
  EXPECT_EQ(rows("SELECT 1 AS one"), json::parse(R"([{"one":1}])"));
}

TEST_F(Sql, AnInterruptEndsTheRunningCallOnly) {
  // After 200 ms, interrupt is called from another thread while the select runs on this one.
  std::thread stopper([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sql->interrupt();
  });
  const auto start = std::chrono::steady_clock::now();
  // An interrupt has its own message, distinct from the time-limit one.
  EXPECT_EQ(error("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"),
            "プログラムの終了のため、データベースの処理を中止しました");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  stopper.join();
  // The interrupt does not stay pending: the next call runs normally.
  EXPECT_EQ(rows("SELECT 1 AS one"), json::parse(R"([{"one":1}])"));
}

// A process killed right after its commits were answered loses none of them.
TEST_F(Sql, CommittedWritesSurviveAKilledProcess) {
  exec("CREATE TABLE IF NOT EXISTS d (n INTEGER)");
  // Releases this process's connection before forking, so the child opens its own.
  sql.reset();
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  // The child inserts 1, 2, 3, … and writes each number to the pipe only after execute has
  // returned success.
  const pid_t child = fork();
  if (child == 0) {
    close(acks[0]);
    SqlDatabases writer(dir);
    writer.load(kDb);
    for (int n = 1;; ++n) {
      // _exit ends the child without running destructors or exit handlers copied from the test
      // process.
      if (!writer.execute(kDb, "INSERT INTO d VALUES ($1)", {n}).isOk()) _exit(1);
      if (write(acks[1], &n, sizeof n) != sizeof n) _exit(1);
    }
  }
  close(acks[1]);
  int acknowledged = 0;
  // Reads until the fortieth acknowledgement; acknowledged holds the last number reported.
  for (int n; acknowledged < 40 && read(acks[0], &n, sizeof n) == sizeof n;) acknowledged = n;
  // SIGKILL gives the child no chance to flush or close anything.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(acks[0]);
  ASSERT_EQ(acknowledged, 40);

  sql = std::make_unique<SqlDatabases>(dir);
  ASSERT_TRUE(sql->load(kDb).isOk());
  const json count = rows("SELECT count(*) AS n, min(n) AS lo FROM d");
  // Every acknowledged row must be present. More may exist, from inserts that committed before
  // their acknowledgement was read. A minimum of 1 shows the earliest rows were kept.
  EXPECT_GE(count[0]["n"].get<int>(), acknowledged);
  EXPECT_EQ(count[0]["lo"], 1);
}

// A damaged file is neither written over nor silently replaced: the opening
// fails once with a message naming where the file was kept, and the next one
// starts afresh.
TEST_F(Sql, ADamagedFileIsKeptAsideWithAMessage) {
  exec("CREATE TABLE IF NOT EXISTS customers (id TEXT PRIMARY KEY)");
  exec("INSERT INTO customers VALUES ('a')");
  sql.reset();
  {
    // Overwrites the first 96 bytes, where SQLite's header begins, so the file no longer opens as
    // a database.
    std::fstream file(dir / "hoshido.db", std::ios::in | std::ios::out | std::ios::binary);
    file.write(std::string(96, 'x').data(), 96);
  }
  const auto damagedSize = std::filesystem::file_size(dir / "hoshido.db");
  sql = std::make_unique<SqlDatabases>(dir);
  const Result opened = sql->load(kDb);
  ASSERT_FALSE(opened.isOk());
  std::vector<std::filesystem::path> aside;
  // The kept file is found by its prefix; what follows the prefix is not checked.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with("hoshido.db.damaged-")) aside.push_back(entry.path());
  }
  ASSERT_FALSE(aside.empty());
  // Sorting picks one file deterministically if several exist.
  std::sort(aside.begin(), aside.end());
  // The same size shows the damaged file was set aside unchanged.
  EXPECT_EQ(std::filesystem::file_size(aside[0]), damagedSize);
  EXPECT_EQ(opened.message(), "データベースを開けませんでした（ファイルが壊れています）: file is not a database。壊れたファイルは " +
                                  aside[0].string() + " として残しました。バックアップから復元できます。");
  // The next load starts a new, empty file in its place.
  ASSERT_TRUE(sql->load(kDb).isOk());
  EXPECT_EQ(rows("SELECT count(*) AS n FROM sqlite_schema"), json::parse(R"([{"n":0}])"));
}
