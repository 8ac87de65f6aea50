#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "sql_databases.hpp"
#include "scratch_dir.hpp"

using namespace hoshido::host;
using nlohmann::json;

namespace {

const std::string kDb = "sqlite:hoshido.db";

struct Sql : ::testing::Test {
  std::filesystem::path dir = scratchDir("hoshido-sql-test") / "app.hoshido";
  std::unique_ptr<SqlDatabases> sql;

  void SetUp() override {
    std::filesystem::remove_all(dir.parent_path());
    sql = std::make_unique<SqlDatabases>(dir);
    ASSERT_TRUE(sql->load(kDb).isOk());
  }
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
  std::string error(const std::string& query, const json& values = json::array()) {
    const Result r = sql->select(kDb, query, values);
    return r.isOk() ? "(ok)" : r.message();
  }
};

}  // namespace

TEST_F(Sql, LoadCreatesTheFolderAndFileAndIsDurable) {
  EXPECT_TRUE(std::filesystem::exists(dir / "hoshido.db"));
  EXPECT_EQ(sql->load(kDb).value(), kDb);  // a second load reuses the connection
  EXPECT_EQ(rows("PRAGMA journal_mode"), json::parse(R"([{"journal_mode":"wal"}])"));
  EXPECT_EQ(rows("PRAGMA synchronous"), json::parse(R"([{"synchronous":2}])"));  // FULL
  for (const char* bad : {"hoshido.db", "sqlite:", "sqlite:../x.db", "sqlite:/etc/x.db", "sqlite:a/b.db", "mysql:x"}) {
    const Result r = sql->load(bad);
    ASSERT_FALSE(r.isOk()) << bad;
    EXPECT_EQ(r.message(), std::string("invalid database name ") + bad + " (expected sqlite:<file name>)");
  }
}

TEST_F(Sql, TheDataFolderIsTheOwnersAlone) {
  EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  std::filesystem::permissions(dir, std::filesystem::perms::all);  // made by an older version
  SqlDatabases again(dir);
  ASSERT_TRUE(again.load(kDb).isOk());
  EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST_F(Sql, ThePagesOwnSchemaWorkStillRuns) {
  exec("CREATE TABLE IF NOT EXISTS customers (id TEXT PRIMARY KEY, name TEXT NOT NULL)");
  exec("CREATE INDEX IF NOT EXISTS idx_name ON customers(name)");
  exec("ALTER TABLE customers ADD COLUMN tags TEXT NOT NULL DEFAULT '{}'");
  exec("PRAGMA user_version = 3");
  EXPECT_EQ(rows("PRAGMA user_version"), json::parse(R"([{"user_version":3}])"));
  EXPECT_EQ(rows("PRAGMA table_info(customers)").size(), 3u);
  exec("BEGIN; INSERT INTO customers (id, name) VALUES ($1, $2); COMMIT", {"a", "星"});
  EXPECT_EQ(rows("SELECT name FROM customers"), json::parse(R"([{"name":"星"}])"));
  EXPECT_EQ(error("PRAGMA journal_mode=DELETE"), "not authorized");
}

TEST_F(Sql, PlaceholdersBindByNumberWhereverTheyStand) {
  exec("CREATE TABLE t (a, b, c)");
  EXPECT_EQ(exec("INSERT INTO t (c, a, b) VALUES ($3, $1, $2)", {"one", "two", "three"}), json::array({1, 1}));
  EXPECT_EQ(rows("SELECT a, b, c FROM t WHERE a = $1 OR c = $1", {"one"}),
            json::parse(R"([{"a":"one","b":"two","c":"three"}])"));
  EXPECT_EQ(rows("SELECT $2 AS x, $1 AS y, $2 AS z", {1, 2}), json::parse(R"([{"x":2,"y":1,"z":2}])"));
  EXPECT_EQ(rows("SELECT ? AS p, ? AS q", {"p", "q"}), json::parse(R"([{"p":"p","q":"q"}])"));
  EXPECT_EQ(error("SELECT $3", {1, 2}), "no value for placeholder $3 (2 given)");
  EXPECT_EQ(error("SELECT :name", {1}), "unsupported placeholder :name (use $1, $2, …)");
}

TEST_F(Sql, ValuesKeepTheirTypes) {
  exec("CREATE TABLE v (x)");
  const json values = {"鑑定 ✦", 1712345678901LL, -7, 2.5, nullptr, true, "", 9007199254740993LL};
  for (const json& value : values) exec("INSERT INTO v VALUES ($1)", json::array({value}));
  const json got = rows("SELECT x, typeof(x) AS t FROM v ORDER BY rowid");
  const json expected = json::parse(R"([
    {"x":"鑑定 ✦","t":"text"}, {"x":1712345678901,"t":"integer"}, {"x":-7,"t":"integer"},
    {"x":2.5,"t":"real"}, {"x":null,"t":"null"}, {"x":1,"t":"integer"}, {"x":"","t":"text"},
    {"x":9007199254740993,"t":"integer"}])");
  EXPECT_EQ(got, expected);
  EXPECT_EQ(rows("SELECT x'00ff' AS b"), json::parse(R"([{"b":[0,255]}])"));
  const Result r = sql->execute(kDb, "INSERT INTO v VALUES ($1)", json::array({json::array({1})}));
  ASSERT_FALSE(r.isOk());
  EXPECT_EQ(r.message(), "value 1 is array; only text, numbers, booleans and null can be bound");
}

TEST_F(Sql, SqliteMessagesPassThroughUnchanged) {
  exec("CREATE TABLE c (id TEXT PRIMARY KEY, g TEXT CHECK (g IN ('male','female')))");
  exec("INSERT INTO c VALUES ('a', 'male')");
  struct Case { const char* query; json values; const char* message; };
  for (const Case& c : {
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
  EXPECT_EQ(sql->execute(kDb, "ALTER TABLE c ADD COLUMN memo TEXT NOT NULL DEFAULT ''", json::array()).message(),
            "duplicate column name: memo");
}

TEST_F(Sql, SeveralStatementsAndUpsertsReportChangesAndLastId) {
  exec("CREATE TABLE m (key TEXT PRIMARY KEY, value TEXT NOT NULL); CREATE INDEX i ON m(value);");
  const std::string upsert = "INSERT INTO m (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
  EXPECT_EQ(exec(upsert, {"k", "1"}), json::array({1, 1}));
  EXPECT_EQ(exec(upsert, {"k", "2"})[0], 1);
  EXPECT_EQ(rows("SELECT value FROM m"), json::parse(R"([{"value":"2"}])"));
  EXPECT_EQ(rows("SELECT * FROM m WHERE key = 'none'"), json::array());
}

TEST_F(Sql, CloseForgetsTheConnection) {
  EXPECT_EQ(sql->close(kDb).value(), true);
  EXPECT_EQ(sql->close(kDb).value(), false);
  EXPECT_EQ(error("SELECT 1"), "database sqlite:hoshido.db is not loaded");
  ASSERT_TRUE(sql->load(kDb).isOk());
  EXPECT_EQ(sql->close(std::nullopt).value(), true);
}

// A process killed right after its commits were answered loses none of them.
TEST_F(Sql, CommittedWritesSurviveAKilledProcess) {
  exec("CREATE TABLE d (n INTEGER)");
  sql.reset();
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(acks[0]);
    SqlDatabases writer(dir);
    writer.load(kDb);
    for (int n = 1;; ++n) {
      if (!writer.execute(kDb, "INSERT INTO d VALUES ($1)", {n}).isOk()) _exit(1);
      if (write(acks[1], &n, sizeof n) != sizeof n) _exit(1);
    }
  }
  close(acks[1]);
  int acknowledged = 0;
  for (int n; acknowledged < 40 && read(acks[0], &n, sizeof n) == sizeof n;) acknowledged = n;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(acks[0]);
  ASSERT_EQ(acknowledged, 40);

  sql = std::make_unique<SqlDatabases>(dir);
  ASSERT_TRUE(sql->load(kDb).isOk());
  const json count = rows("SELECT count(*) AS n, min(n) AS lo FROM d");
  EXPECT_GE(count[0]["n"].get<int>(), acknowledged);
  EXPECT_EQ(count[0]["lo"], 1);
}
