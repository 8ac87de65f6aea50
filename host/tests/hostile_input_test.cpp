// What a page script can send, run against the real command table: each case
// in a forked child with a time limit, since the faults it guards against are
// a crash or a hang of the whole process.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "bridge.hpp"
#include "commands.hpp"
#include "config.hpp"
#include "fake_shell.hpp"
#include "file_save.hpp"
#include "scratch_dir.hpp"

using namespace hoshido::host;
using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// finished ends up true only when the pipe reached end of file before the deadline and the child
// was not ended by a signal other than SIGKILL. A crash closes the pipe too, so the signal check
// is what tells a crash from a normal exit.
struct ChildOutcome {
  bool finished = false;  // exited on its own within the time limit
  int signal = 0;         // the signal that ended it, if any
  std::string output;     // what it wrote to its pipe
};

// Runs `body` in a child process; its returned text comes back through a pipe.
ChildOutcome runInChild(const std::function<std::string()>& body, std::chrono::seconds limit) {
  int fds[2];
  // If the pipe cannot be made, the default outcome is returned, which reads as not finished.
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const std::string text = body();
    (void)!write(fds[1], text.data(), text.size());
    // _exit skips the atexit handlers and static destructors the child inherited from the test
    // process.
    _exit(0);
  }
  // The parent closes its copy of the write end; otherwise read would never see end of file.
  close(fds[1]);
  ChildOutcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char buffer[4096];
  for (;;) {
    // The time left is recomputed each round, so output arriving in pieces cannot stretch the wait
    // past the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd pfd{fds[0], POLLIN, 0};
    // A timeout or a poll error ends the wait with finished still false.
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    // Zero bytes means end of file; a read error is treated the same way.
    if (n <= 0) {
      outcome.finished = true;
      break;
    }
    outcome.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  // A child still running at the deadline is killed, so waitpid below cannot hang.
  if (!outcome.finished) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
    if (outcome.signal != SIGKILL) outcome.finished = false;
  }
  return outcome;
}

std::set<std::string> filesUnder(const fs::path& dir) {
  std::set<std::string> names;
  // Full paths of every file and folder, recursively, for comparing what a case left on disk.
  for (const auto& entry : fs::recursive_directory_iterator(dir)) names.insert(entry.path().string());
  return names;
}

// Builds a sql.select message whose values array holds levels of nested empty arrays; for example,
// levels 2 gives values [[[]]]. Its depth, not its size, is what the parser must withstand.
std::string deeplyNested(int levels) {
  return R"({"name":"sql.select","args":{"db":"sqlite:hoshido.db","query":"SELECT 1","values":[)" +
         std::string(levels, '[') + std::string(levels, ']') + "]}}";
}

struct HostileCase {
  std::string name;
  std::function<std::string(const fs::path& outside)> message;  // the raw bridge message
  std::string expected;  // the refusal
  // Optional setup, run in the child after sql.load and before the hostile message.
  std::function<void(const fs::path& outside, FakeShell&, CommandBridge&)> prepare = {};
};

std::string sqlMessage(const std::string& command, const std::string& query) {
  // Built with the json library, so dump handles the quoting and escaping of query.
  return json{{"name", command}, {"args", {{"db", "sqlite:hoshido.db"}, {"query", query}}}}.dump();
}

std::string saveMessage(const std::string& path) {
  return json{{"name", "save_text_file"}, {"args", {{"path", path}, {"contents", "x"}}}}.dump();
}

// The common refusal text that several SQL cases expect.
const std::string kNotAuthorized = "not authorized";

std::string loadMessage(const std::string& db) { return json{{"name", "sql.load"}, {"args", {{"db", db}}}}.dump(); }

// The register's table, for cases that aim at it.
void withCustomers(const fs::path&, FakeShell&, CommandBridge& bridge) {
  // The answer is ignored. Only the table must exist, so that the trigger, rename and drop cases
  // fail on authorization and not on a missing table.
  bridge.dispatch("main", kOrigin, "sql.execute",
                  {{"db", "sqlite:hoshido.db"}, {"query", "CREATE TABLE IF NOT EXISTS customers (id TEXT PRIMARY KEY)"}},
                  [](Result) {});
}
const std::string kSavePrefix(kSaveFailed);

// Each case pairs one raw message with its exact refusal text. The message function receives the
// outside folder, so paths can point beyond the data folder.
std::vector<HostileCase> hostileCases() {
  return {
      {"NUL inside a query", [](const fs::path&) { return sqlMessage("sql.select", std::string("SELECT 1;\0SELECT 2", 18)); },
       "query contains a NUL character"},
      {"ATTACH of a file elsewhere",
       [](const fs::path& outside) { return sqlMessage("sql.execute", "ATTACH '" + (outside / "a.db").string() + "' AS a"); },
       kNotAuthorized},
      {"VACUUM INTO a file elsewhere",
       [](const fs::path& outside) { return sqlMessage("sql.execute", "VACUUM INTO '" + (outside / "v.db").string() + "'"); },
       "authorization denied"},
      {"fts3_tokenizer pointing the tokenizer at an address",
       [](const fs::path&) {
         // Several statements in one query. The expected refusal names the function, so the
         // refusal must come at the first statement, before the virtual table is created.
         return sqlMessage("sql.execute",
                           "SELECT fts3_tokenizer('simple', x'4141414141414141');"
                           "CREATE VIRTUAL TABLE v USING fts3(tokenize=simple); INSERT INTO v VALUES ('x')");
       },
       "not authorized to use function: fts3_tokenizer"},
      {"PRAGMA synchronous=OFF", [](const fs::path&) { return sqlMessage("sql.execute", "PRAGMA synchronous=OFF"); },
       kNotAuthorized},
      {"PRAGMA writable_schema",
       [](const fs::path&) { return sqlMessage("sql.execute", "PRAGMA writable_schema=ON"); }, kNotAuthorized},
      {"BEGIN that is never committed", [](const fs::path&) { return sqlMessage("sql.execute", "BEGIN"); },
       kNotAuthorized},
      {"SAVEPOINT that is never released", [](const fs::path&) { return sqlMessage("sql.execute", "SAVEPOINT a"); },
       kNotAuthorized},
      {"a trigger that silently drops every registration",
       [](const fs::path&) {
         // In SQLite, RAISE(IGNORE) in a BEFORE INSERT trigger skips each insert without an error,
         // so creating the trigger must itself be refused.
         return sqlMessage("sql.execute",
                           "CREATE TRIGGER x BEFORE INSERT ON customers BEGIN SELECT RAISE(IGNORE); END");
       },
       kNotAuthorized, withCustomers},
      {"a view", [](const fs::path&) { return sqlMessage("sql.execute", "CREATE VIEW v AS SELECT 1"); }, kNotAuthorized},
      {"renaming the register's table",
       [](const fs::path&) { return sqlMessage("sql.execute", "ALTER TABLE customers RENAME TO gone"); },
       "not authorized: the schema changes only through CREATE … IF NOT EXISTS and ALTER TABLE … ADD COLUMN",
       withCustomers},
      {"dropping the register's table", [](const fs::path&) { return sqlMessage("sql.execute", "DROP TABLE customers"); },
       kNotAuthorized, withCustomers},
      {"a query that never ends",
       [](const fs::path&) {
         // A recursive CTE with no stopping condition. The expected message is the host's own
         // timeout refusal, which must arrive well within runInChild's 20 seconds.
         return sqlMessage("sql.select", "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");
       },
       "データベースの処理に時間がかかりすぎたため中止しました"},
      {"a 20 MB answer", [](const fs::path&) { return sqlMessage("sql.select", "SELECT zeroblob(20000000)"); },
       "データベースから読み出す量が大きすぎるため中止しました"},
      {"another database name", [](const fs::path&) { return loadMessage("sqlite:.hidden.db"); },
       "invalid database name sqlite:.hidden.db (expected sqlite:hoshido.db)"},
      {"the journal's name as a database", [](const fs::path&) { return loadMessage("sqlite:hoshido.db-journal"); },
       "invalid database name sqlite:hoshido.db-journal (expected sqlite:hoshido.db)"},
      {"a malformed dialog filter",
       [](const fs::path&) {
         // extensions is given as a string instead of an array of strings.
         return json{{"name", "dialog.save"}, {"args", {{"options", {{"filters", {{{"name", "x"}, {"extensions", "csv"}}}}}}}}}.dump();
       },
       "保存ダイアログの指定が正しくありません: filters の各項目は {name: 文字列, extensions: 文字列の配列} です"},
      {"a message nested 100,000 levels deep", [](const fs::path&) { return deeplyNested(100000); },
       "malformed bridge message: nested too deeply"},
      {"save_text_file to a path no dialog returned",
       [](const fs::path& outside) { return saveMessage((outside / "never-chosen.txt").string()); },
       kSavePrefix + std::string(save_refusal::kNotChosen)},
      {"save_text_file to a relative path", [](const fs::path&) { return saveMessage("relative.txt"); },
       kSavePrefix + std::string(save_refusal::kRelative)},
      {"save_text_file to a path with NUL",
       [](const fs::path& outside) { return saveMessage((outside / "a").string() + std::string("\0.txt", 5)); },
       kSavePrefix + std::string(save_refusal::kNul)},
      {"save_text_file to a FIFO the dialog returned",
       [](const fs::path& outside) { return saveMessage((outside / "fifo").string()); },
       kSavePrefix + std::string(save_refusal::kNotRegular),
       [](const fs::path& outside, FakeShell& shell, CommandBridge& bridge) {
         // The dialog must hand out the FIFO path first, so the refusal comes from the
         // regular-file check rather than the not-chosen check.
         ASSERT_EQ(mkfifo((outside / "fifo").c_str(), 0600), 0);
         shell.saveAnswer = (outside / "fifo").string();
         bridge.dispatch("main", kOrigin, "dialog.save", json::object(), [](Result) {});
       }},
  };
}

// Sends one raw message and returns the one answer it got.
json answerTo(const CommandBridge& bridge, const std::string& message) {
  // Collects every answer as {ok: value} or {err: message}, so callers can check both how many
  // answers came and what each said.
  json answers = json::array();
  bridge.dispatchMessage("main", kOrigin, message, [&answers](Result r) {
    answers.push_back(r.isOk() ? json{{"ok", r.value()}} : json{{"err", r.message()}});
  });
  return answers;
}

}  // namespace

TEST(HostileInput, IsRefusedWithAMessageAndTheHostCarriesOn) {
  for (const HostileCase& c : hostileCases()) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh root. outside is created here, while data is left for sql.load to
    // make.
    const fs::path root = scratchDir("hoshido-hostile");
    const fs::path data = root / "data";
    const fs::path outside = root / "outside";
    fs::remove_all(root);
    fs::create_directories(outside);

    // Bridge, shell and database live only in the child, so a crash or hang there cannot take the
    // test runner down, and each case starts with nothing open.
    const ChildOutcome outcome = runInChild(
        [&] {
          FakeShell shell;
          InlineTaskRunner runner;
          HostServices services{&shell, &runner, data, [] { return Result::error("none"); }, std::string(64, '0')};
          CommandBridge bridge;
          installCommands(bridge, services);
          // The database is opened first, so the hostile SQL runs against a live connection.
          bridge.dispatch("main", kOrigin, "sql.load", {{"db", "sqlite:hoshido.db"}}, [](Result) {});
          if (c.prepare) c.prepare(outside, shell, bridge);
          json report;
          report["hostile"] = answerTo(bridge, c.message(outside));
          // After the hostile message, synchronous must still read 2 (FULL) and a plain select
          // must still work. This shows the connection was neither changed nor left inside a
          // transaction.
          report["synchronous"] = answerTo(bridge, sqlMessage("sql.select", "PRAGMA synchronous"));
          report["next"] = answerTo(bridge, sqlMessage("sql.select", "SELECT 1 AS one"));
          return report.dump();
        },
        std::chrono::seconds(20));

    ASSERT_TRUE(outcome.finished) << (outcome.signal ? "killed by signal " + std::to_string(outcome.signal)
                                                     : std::string("no answer within the time limit"));
    const json report = json::parse(outcome.output);
    ASSERT_EQ(report["hostile"].size(), 1u) << report.dump();
    ASSERT_TRUE(report["hostile"][0].contains("err")) << report.dump();
    const std::string message = report["hostile"][0]["err"];
    EXPECT_EQ(message, c.expected);
    EXPECT_EQ(report["synchronous"], json::parse(R"([{"ok":[{"synchronous":2}]}])"));
    EXPECT_EQ(report["next"], json::parse(R"([{"ok":[{"one":1}]}])"));

    std::set<std::string> expectedOutside;
    // Only the FIFO case leaves anything outside, and its own prepare step made it.
    if (fs::exists(outside / "fifo")) expectedOutside.insert((outside / "fifo").string());
    EXPECT_EQ(filesUnder(outside), expectedOutside);
    // The data folder may hold only the database and its WAL and shared-memory files.
    for (const std::string& file : filesUnder(data)) {
      const std::string name = fs::path(file).filename();
      EXPECT_TRUE(name == "hoshido.db" || name == "hoshido.db-wal" || name == "hoshido.db-shm") << file;
    }
  }
}

// Hostile input the host accepts, soundly: nothing reported as done is lost.
TEST(HostileInput, IsStoredSoundlyOrNotAtAll) {
  // Removing the parent clears what an earlier run left.
  const fs::path data = scratchDir("hoshido-hostile-sound") / "data";
  fs::remove_all(data.parent_path());
  FakeShell shell;
  InlineTaskRunner runner;
  HostServices services{&shell, &runner, data, [] { return Result::error("none"); }, std::string(64, '0')};
  CommandBridge bridge;
  installCommands(bridge, services);
  // Takes the first answer; each message here is expected to get exactly one.
  const auto send = [&](const std::string& message) { return answerTo(bridge, message)[0]; };
  const auto sql = [&](const std::string& command, const std::string& query, const json& values = json::array()) {
    return send(json{{"name", command}, {"args", {{"db", "sqlite:hoshido.db"}, {"query", query}, {"values", values}}}}.dump());
  };
  ASSERT_TRUE(send(loadMessage("sqlite:hoshido.db")).contains("ok"));
  ASSERT_TRUE(sql("sql.execute", "CREATE TABLE IF NOT EXISTS customers (id TEXT PRIMARY KEY, name TEXT NOT NULL)").contains("ok"));

  // A lone surrogate from a backup (JSON.stringify writes it as an escape) is stored as U+FFFD.
  const std::string lone = R"j({"name":"sql.execute","args":{"db":"sqlite:hoshido.db",)j"
                           R"j("query":"INSERT INTO customers VALUES ($1, $2)","values":["a","名\ud800前"]}})j";
  // [1, 1] is the same answer the plain insert gave in the bridge tests.
  EXPECT_EQ(send(lone), json::parse(R"({"ok":[1,1]})"));
  // A batch whose second row fails stores neither row and says which one failed.
  const json batch = {{"name", "sql.batch"},
                      {"args",
                       {{"db", "sqlite:hoshido.db"},
                        {"statements",
                         {{{"query", "INSERT INTO customers VALUES ('b', 'B')"}},
                          {{"query", "INSERT INTO customers VALUES ('a', 'again')"}}}}}}};
  // Statements are numbered from 1. Row a already exists from the insert above, so the second
  // statement fails, and the first row, b, must not be kept either.
  EXPECT_EQ(send(batch.dump()), json::parse(R"({"err":"statement 2: UNIQUE constraint failed: customers.id"})"));
  // The page closing its connection costs nothing: the next call opens it again.
  EXPECT_EQ(send(R"({"name":"sql.close","args":{}})"), json::parse(R"({"ok":true})"));
  // Only row a remains, with the lone surrogate stored as EF BF BD, the UTF-8 form of U+FFFD, and
  // no row b from the failed batch.
  EXPECT_EQ(sql("sql.select", "SELECT id, name FROM customers"),
            json::parse("{\"ok\":[{\"id\":\"a\",\"name\":\"名\xEF\xBF\xBD前\"}]}"));
}
