/*
 * Exercises CommandBridge, which maps a page's named commands to handlers. The first tests use it
 * alone; the rest use the full command set that installCommands puts in it. Each test drives
 * dispatch or dispatchMessage with a callback and checks the single Result that comes back. The
 * order of the bridge's checks (origin, existence, per-window grant, argument shape, then the
 * handler) shows in which refusal message wins. The MainWindow fixture wires a FakeShell, an
 * InlineTaskRunner and a fresh scratch config folder into HostServices before installing, so shell
 * effects and database files can be inspected afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge.hpp"
#include "commands.hpp"
#include "config.hpp"
#include "fake_shell.hpp"
#include "scratch_dir.hpp"

using namespace hoshido::host;
using nlohmann::json;

namespace {

// Runs one call and returns its answer; every command here answers at once.
Result call(const CommandBridge& bridge, std::string_view name, const json& args, std::string_view window = "main",
            std::string_view origin = kOrigin) {
  // Optional, so a dispatch that never calls back returns an error Result instead of a default
  // one. The answers counter makes a double answer fail the test as well.
  std::optional<Result> answer;
  int answers = 0;
  // The callback captures locals by reference, so it must run before dispatch returns, which every
  // command used with this helper does.
  bridge.dispatch(window, origin, name, args, [&](Result r) {
    ++answers;
    answer = std::move(r);
  });
  // Streaming the name shows which command answered zero times or twice.
  EXPECT_EQ(answers, 1) << name;
  return answer ? *answer : Result::error("no answer");
}

// Members are destroyed in reverse order, so bridge goes first and the shell and runner whose
// addresses SetUp stores outlive every use the bridge can make of them.
struct MainWindow : ::testing::Test {
  FakeShell shell;
  InlineTaskRunner runner;
  std::filesystem::path dir = scratchDir("hoshido-bridge-test");
  HostServices services;
  CommandBridge bridge;

  void SetUp() override {
    // Removing the folder first means each test's sql.load creates the database afresh, so rows
    // from an earlier run cannot reach SqlRoundTripThroughTheBridge.
    std::filesystem::remove_all(dir);
    services.shell = &shell;
    services.sqlRunner = &runner;
    services.configDir = dir / "config";
    // A resource lookup that always fails; TextVaultReportsAnUnlocatableResourceFolder expects
    // this exact text at the end of its message.
    services.resourceDir = [] { return Result::error("no resources in this test"); };
    services.textKey = std::string(64, '0');
    // Called last, so whatever installCommands reads from services is already filled in.
    installCommands(bridge, services);
  }
};

}  // namespace

// echo takes a required string text and an optional integer count (the third field true). Only
// echo is granted to window main, so secret exists but must stay unreachable.
TEST(CommandBridge, ChecksOriginExistenceGrantAndArgumentsBeforeRunning) {
  CommandBridge bridge;
  int runs = 0;
  const auto echo = [&](const json& args) {
    ++runs;
    return Result::ok(args["text"]);
  };
  EXPECT_TRUE(bridge.add("echo", {{"text", ArgKind::String}, {"count", ArgKind::Integer, true}}, echo));
  // A second add under a taken name returns false and leaves the first handler in place; the
  // dispatches below still reach the counting echo.
  EXPECT_FALSE(bridge.add("echo", {}, [](const json&) { return Result::ok(); }));
  bridge.add("secret", {}, [&](const json&) {
    ++runs;
    return Result::ok("leaked");
  });
  bridge.grant("main", "echo");

  // The text carries a quote and a closing script tag, so the value must come back byte for byte,
  // neither escaped nor cut.
  const Result ok = call(bridge, "echo", {{"text", "鑑定\"</script>"}});
  ASSERT_TRUE(ok.isOk());
  EXPECT_EQ(ok.value(), "鑑定\"</script>");
  // A null for the optional count is treated as absent, not as a wrong type.
  EXPECT_TRUE(call(bridge, "echo", {{"text", "x"}, {"count", nullptr}}).isOk());
  // runs is 2 here and must still be 2 after the loop: every refused case, secret included, stops
  // before a handler runs.
  EXPECT_EQ(runs, 2);

  struct Case {
    std::string_view window, origin, name;
    json args;
    const char* message;
  };
  const std::string_view main = "main";
  // Cases go from the outermost check inward. A foreign origin, even one using the hoshido scheme,
  // is refused before the name is looked up. An unknown name is refused before the grant, and a
  // missing grant before the arguments. Each message is the one for the first check that fails.
  for (const Case& c : {
           Case{main, "https://evil.example", "echo", {{"text", "x"}}, "command echo refused: foreign origin"},
           Case{main, "hoshido://app.evil", "echo", {{"text", "x"}}, "command echo refused: foreign origin"},
           Case{main, kOrigin, "nothing", json::object(), "command nothing not found"},
           Case{main, kOrigin, "secret", json::object(), "command secret not allowed for window main"},
           Case{"other", kOrigin, "echo", {{"text", "x"}}, "command echo not allowed for window other"},
           Case{main, kOrigin, "echo", json::object(), "invalid args for command echo: missing argument text"},
           Case{main, kOrigin, "echo", {{"text", 5}}, "invalid args for command echo: argument text must be a string"},
           Case{main, kOrigin, "echo", {{"text", "x"}, {"count", 1.5}},
                "invalid args for command echo: argument count must be an integer"},
           Case{main, kOrigin, "echo", json::array(), "invalid args for command echo: expected an object of arguments"},
       }) {
    const Result r = call(bridge, c.name, c.args, c.window, c.origin);
    ASSERT_FALSE(r.isOk()) << c.message;
    EXPECT_EQ(r.message(), c.message);
  }
  EXPECT_EQ(runs, 2);
}

TEST(CommandBridge, MessagesAndHandlerFailuresStillAnswerOnce) {
  CommandBridge bridge;
  bridge.add("nested", {{"options", ArgKind::Object}}, [](const json& args) {
    // Wrapping `args["options"]` in `json(...)` before `.at("size")` is what keeps this a const
    // lookup that throws on a missing key.
    return Result::ok(args["options"].at("size").get<int>());  // throws on a bad nested value
  });
  bridge.add("broken", {}, [](const json&) -> Result { throw std::runtime_error("boom"); });
  bridge.grant("main", "nested");
  bridge.grant("main", "broken");

  EXPECT_EQ(call(bridge, "nested", {{"options", {{"size", 3}}}}).value(), 3);
  const Result nested = call(bridge, "nested", {{"options", {{"size", "big"}}}});
  ASSERT_FALSE(nested.isOk());
  // Only the prefix is pinned down. A type error raised while the handler reads its own nested
  // value is reported as an argument error, not as a handler failure.
  EXPECT_TRUE(nested.message().starts_with("invalid args for command nested: ")) << nested.message();
  // A thrown std::runtime_error becomes "command <name> failed: " followed by its what() text.
  EXPECT_EQ(call(bridge, "broken", json::object()).message(), "command broken failed: boom");

  // Text that is not JSON, a non-object, an object without a name, and a non-string name all get
  // the same single refusal.
  for (const char* message : {"not json", "[]", R"({"args":{}})", R"({"name":5})"}) {
    std::optional<Result> answer;
    bridge.dispatchMessage("main", kOrigin, message, [&](Result r) { answer = std::move(r); });
    ASSERT_TRUE(answer) << message;
    EXPECT_EQ(answer->message(), "malformed bridge message") << message;
  }
  std::optional<Result> answer;
  // A well-formed raw message reaches the same handler as dispatch, with args taken from its args
  // member.
  bridge.dispatchMessage("main", kOrigin, R"({"name":"nested","args":{"options":{"size":7}}})",
                         [&](Result r) { answer = std::move(r); });
  EXPECT_EQ(answer->value(), 7);
}

TEST_F(MainWindow, GrantsExactlyTheInstalledCommands) {
  const std::vector<std::string> installed = bridge.installed();
  // Vector equality also requires the same order, so installCommands grants each command it adds
  // and nothing else.
  EXPECT_EQ(bridge.granted("main"), installed);
  // The commands the page's bridge map names.
  for (const char* name : {"load_text_vault", "save_text_file", "sql.load", "sql.execute", "sql.select", "sql.close",
                           "dialog.save", "window.setTitle", "app.version", "app.name", "app.identifier",
                           "webview.print", "process.restart", "updater.check", "updater.downloadAndInstall",
                           "updater.events"}) {
    // Membership only, not order, for each name the page calls.
    EXPECT_TRUE(std::ranges::find(installed, name) != installed.end()) << name;
  }
  EXPECT_EQ(call(bridge, "app.version", json::object()).value(), "0.1.0");
  EXPECT_EQ(call(bridge, "app.identifier", json::object()).value(), "app.hoshido");
}

// Calling installCommands again on the same bridge adds every name a second time, which must throw
// std::logic_error rather than carry on.
TEST_F(MainWindow, ACommandInstalledTwiceStopsTheStart) {
  try {
    installCommands(bridge, services);
    FAIL() << "installed twice without an error";
  } catch (const std::logic_error& e) {
    EXPECT_TRUE(std::string_view(e.what()).starts_with("bridge command installed twice: ")) << e.what();
  }
}

// dialog.save copies the page's options into a SaveDialogRequest and answers with the path
// FakeShell returns, or null when saveAnswer is empty.
TEST_F(MainWindow, SaveDialogPassesTheOptionsAndAnswersPathOrNull) {
  shell.saveAnswer = "/home/a/名簿_20240501.csv";
  const json options = {{"defaultPath", "名簿_20240501.csv"},
                        {"filters", {{{"name", "CSVファイル"}, {"extensions", {"csv"}}}}}};
  EXPECT_EQ(call(bridge, "dialog.save", {{"options", options}}).value(), "/home/a/名簿_20240501.csv");
  ASSERT_TRUE(shell.saveRequest);
  EXPECT_EQ(shell.saveRequest->defaultPath, "名簿_20240501.csv");
  ASSERT_EQ(shell.saveRequest->filters.size(), 1u);
  EXPECT_EQ(shell.saveRequest->filters[0].name, "CSVファイル");
  EXPECT_EQ(shell.saveRequest->filters[0].extensions, std::vector<std::string>{"csv"});

  shell.saveAnswer.reset();
  EXPECT_TRUE(call(bridge, "dialog.save", {{"options", options}}).value().is_null());
  // The options argument may be left out entirely, but a filter whose name is not a string is
  // refused.
  EXPECT_TRUE(call(bridge, "dialog.save", json::object()).isOk());
  EXPECT_FALSE(call(bridge, "dialog.save", {{"options", {{"filters", {{{"name", 1}}}}}}}).isOk());
}

// FakeShell knows only the label main, so any other label gives the window-not-found message. A
// call without a value argument is refused.
TEST_F(MainWindow, WindowTitlePrintAndRestartReachTheShell) {
  EXPECT_TRUE(call(bridge, "window.setTitle", {{"label", "main"}, {"value", "山田 太郎 — HOSHIDO"}}).isOk());
  EXPECT_EQ(shell.title, "山田 太郎 — HOSHIDO");
  EXPECT_EQ(call(bridge, "window.setTitle", {{"label", "other"}, {"value", "x"}}).message(), "window not found: other");
  EXPECT_FALSE(call(bridge, "window.setTitle", {{"label", "main"}}).isOk());
  EXPECT_TRUE(call(bridge, "webview.print", json::object()).isOk());
  EXPECT_EQ(shell.prints, 1);
  EXPECT_TRUE(call(bridge, "process.restart", json::object()).isOk());
  EXPECT_EQ(shell.restarts, 1);
}

// sql.load answers with the name it was given and creates the file under configDir. The insert
// answers the two-element array [1, 1], and select answers rows as objects keyed by column name.
TEST_F(MainWindow, SqlRoundTripThroughTheBridge) {
  const std::string db = call(bridge, "sql.load", {{"db", "sqlite:hoshido.db"}}).value();
  EXPECT_EQ(db, "sqlite:hoshido.db");
  EXPECT_TRUE(std::filesystem::exists(dir / "config" / "hoshido.db"));
  ASSERT_TRUE(call(bridge, "sql.execute", {{"db", db}, {"query", "CREATE TABLE IF NOT EXISTS t (a TEXT)"}}).isOk());
  EXPECT_EQ(call(bridge, "sql.execute", {{"db", db}, {"query", "INSERT INTO t VALUES ($1)"}, {"values", {"星"}}}).value(),
            json::array({1, 1}));
  EXPECT_EQ(call(bridge, "sql.select", {{"db", db}, {"query", "SELECT a FROM t"}, {"values", json::array()}}).value(),
            json::parse(R"([{"a":"星"}])"));
  EXPECT_EQ(call(bridge, "sql.select", {{"db", db}, {"query", "SELECT * FROM missing"}, {"values", json::array()}})
                .message(),
            "no such table: missing");
  // A values argument given as a string rather than an array is refused.
  EXPECT_FALSE(call(bridge, "sql.execute", {{"db", db}, {"query", "SELECT 1"}, {"values", "1"}}).isOk());
  EXPECT_EQ(call(bridge, "sql.close", {{"db", db}}).value(), true);
  // A closed connection opens again: the register keeps its database.
  EXPECT_EQ(call(bridge, "sql.select", {{"db", db}, {"query", "SELECT a FROM t"}}).value(),
            json::parse(R"([{"a":"星"}])"));
}

// The message is the command's own prefix followed by the error text the resourceDir lookup
// returned.
TEST_F(MainWindow, TextVaultReportsAnUnlocatableResourceFolder) {
  EXPECT_EQ(call(bridge, "load_text_vault", json::object()).message(),
            "鑑定文データの場所を特定できませんでした: no resources in this test");
}

// JSON.stringify writes a lone surrogate as an escape no UTF-8 text can hold;
// it must cost that character, not the whole message.
TEST(CommandBridge, LoneSurrogatesBecomeReplacementCharacters) {
  struct Case { std::string json; std::string text; };
  for (const Case& c : {
           // Expected texts are UTF-8, and EF BF BD is the UTF-8 form of U+FFFD. A lone high
           // surrogate followed by a valid pair keeps the pair. A valid pair and an ordinary
           // escape pass through unchanged. An escaped backslash before u is plain text. A raw
           // encoded surrogate already in the input is replaced as well.
           Case{R"("a\ud800b")", "a\xEF\xBF\xBD" "b"},
           Case{R"("\udc00")", "\xEF\xBF\xBD"},
           Case{R"("\ud800\ud800\udc00")", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
           Case{R"("\ud83d\ude00 and \u00e9")", "\xF0\x9F\x98\x80 and \xC3\xA9"},
           Case{R"("\\ud800")", "\\ud800"},
           Case{"\"x\xED\xA0\x80y\"", "x\xEF\xBF\xBDy"},
           Case{R"("\ud800)", ""},  // cut short: still no valid JSON, and no read past the end
       }) {
    SCOPED_TRACE(c.json);
    // With allow_exceptions false, parse returns a discarded value instead of throwing; an empty
    // expected text marks the cut-short case that must end this way.
    const json parsed = json::parse(withLoneSurrogatesReplaced(c.json), nullptr, false);
    if (c.text.empty()) {
      EXPECT_TRUE(parsed.is_discarded());
    } else {
      EXPECT_EQ(parsed, json(c.text));
    }
  }
}
