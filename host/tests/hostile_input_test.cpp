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

struct ChildOutcome {
  bool finished = false;  // exited on its own within the time limit
  int signal = 0;         // the signal that ended it, if any
  std::string output;     // what it wrote to its pipe
};

// Runs `body` in a child process; its returned text comes back through a pipe.
ChildOutcome runInChild(const std::function<std::string()>& body, std::chrono::seconds limit) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const std::string text = body();
    (void)!write(fds[1], text.data(), text.size());
    _exit(0);
  }
  close(fds[1]);
  ChildOutcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd pfd{fds[0], POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) {
      outcome.finished = true;
      break;
    }
    outcome.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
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
  for (const auto& entry : fs::recursive_directory_iterator(dir)) names.insert(entry.path().string());
  return names;
}

std::string deeplyNested(int levels) {
  return R"({"name":"sql.select","args":{"db":"sqlite:hoshido.db","query":"SELECT 1","values":[)" +
         std::string(levels, '[') + std::string(levels, ']') + "]}}";
}

struct HostileCase {
  std::string name;
  std::function<std::string(const fs::path& outside)> message;  // the raw bridge message
  std::string expected;  // the refusal
  std::function<void(const fs::path& outside, FakeShell&, CommandBridge&)> prepare = {};
};

std::string sqlMessage(const std::string& command, const std::string& query) {
  return json{{"name", command}, {"args", {{"db", "sqlite:hoshido.db"}, {"query", query}}}}.dump();
}

std::string saveMessage(const std::string& path) {
  return json{{"name", "save_text_file"}, {"args", {{"path", path}, {"contents", "x"}}}}.dump();
}

const std::string kNotAuthorized = "not authorized";
const std::string kSavePrefix(kSaveFailed);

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
         return sqlMessage("sql.execute",
                           "SELECT fts3_tokenizer('simple', x'4141414141414141');"
                           "CREATE VIRTUAL TABLE v USING fts3(tokenize=simple); INSERT INTO v VALUES ('x')");
       },
       "not authorized to use function: fts3_tokenizer"},
      {"PRAGMA synchronous=OFF", [](const fs::path&) { return sqlMessage("sql.execute", "PRAGMA synchronous=OFF"); },
       kNotAuthorized},
      {"PRAGMA writable_schema",
       [](const fs::path&) { return sqlMessage("sql.execute", "PRAGMA writable_schema=ON"); }, kNotAuthorized},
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
         ASSERT_EQ(mkfifo((outside / "fifo").c_str(), 0600), 0);
         shell.saveAnswer = (outside / "fifo").string();
         bridge.dispatch("main", kOrigin, "dialog.save", json::object(), [](Result) {});
       }},
  };
}

// Sends one raw message and returns the one answer it got.
json answerTo(const CommandBridge& bridge, const std::string& message) {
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
    const fs::path root = scratchDir("hoshido-hostile");
    const fs::path data = root / "data";
    const fs::path outside = root / "outside";
    fs::remove_all(root);
    fs::create_directories(outside);

    const ChildOutcome outcome = runInChild(
        [&] {
          FakeShell shell;
          InlineTaskRunner runner;
          HostServices services{&shell, &runner, data, [] { return Result::error("none"); }, std::string(64, '0')};
          CommandBridge bridge;
          installCommands(bridge, services);
          bridge.dispatch("main", kOrigin, "sql.load", {{"db", "sqlite:hoshido.db"}}, [](Result) {});
          if (c.prepare) c.prepare(outside, shell, bridge);
          json report;
          report["hostile"] = answerTo(bridge, c.message(outside));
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
    if (fs::exists(outside / "fifo")) expectedOutside.insert((outside / "fifo").string());
    EXPECT_EQ(filesUnder(outside), expectedOutside);
    for (const std::string& file : filesUnder(data)) {
      const std::string name = fs::path(file).filename();
      EXPECT_TRUE(name == "hoshido.db" || name == "hoshido.db-wal" || name == "hoshido.db-shm") << file;
    }
  }
}
