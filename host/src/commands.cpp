/*
 * Builds the main window's command table. Each install function registers commands through
 * MainWindowCommands, which grants every accepted name to the window labelled
 * kAppConfig.windowLabel and throws on a name the bridge already holds. SQL and updater commands
 * move their work onto a TaskRunner and answer later through the Reply, and shell commands call
 * the Shell. One SaveTargets is shared by dialog.save and save_text_file, so a write can only go
 * to a path the dialog answered. installCommands runs the installers in a fixed order, so a
 * duplicate stops it there and later commands stay uninstalled.
 */
#include "commands.hpp"

#include <algorithm>
#include <variant>
#include <memory>
#include <stdexcept>

#include "config.hpp"
#include "file_save.hpp"
#include "sql_databases.hpp"
#include "text_vault.hpp"

namespace hoshido::host {

namespace {

using nlohmann::json;

// The main window's command table: installing a command grants it to the
// window in the same step, so what is installed and what the window may call
// are one list. A name installed twice stops the start.
class MainWindowCommands {
 public:
  explicit MainWindowCommands(CommandBridge& bridge) : bridge_(bridge) {}

  void add(const std::string& name, std::vector<Param> params, SyncHandler handler) {
    installed(bridge_.add(name, std::move(params), std::move(handler)), name);
  }
  void addAsync(const std::string& name, std::vector<Param> params, AsyncHandler handler) {
    installed(bridge_.addAsync(name, std::move(params), std::move(handler)), name);
  }

 private:
  // The grant follows only a successful add. A refused name throws before it is granted, so the
  // window's grant list never names a command whose handler was not installed here.
  void installed(bool added, const std::string& name) {
    if (!added) throw std::logic_error("bridge command installed twice: " + name);
    bridge_.grant(kAppConfig.windowLabel, name);
  }
  CommandBridge& bridge_;
};

// Prefix of every refusal saveDialogRequest returns; the specific detail is appended to it.
constexpr std::string_view kBadDialogOptions = "保存ダイアログの指定が正しくありません: ";

// The dialog's options, or why they cannot be used.
std::variant<SaveDialogRequest, std::string> saveDialogRequest(const json& options) {
  SaveDialogRequest request;
  const auto path = options.find("defaultPath");
  // An absent or null defaultPath leaves the request's default, while any other non-string value
  // refuses the whole request.
  if (path != options.end() && !path->is_null()) {
    if (!path->is_string()) return std::string(kBadDialogOptions) + "defaultPath は文字列で指定してください";
    request.defaultPath = path->get<std::string>();
  }
  const auto filters = options.find("filters");
  if (filters == options.end() || filters->is_null()) return request;
  if (!filters->is_array()) return std::string(kBadDialogOptions) + "filters は配列で指定してください";
  for (const json& filter : *filters) {
    // A filter must be an object with a string name and an extensions array holding only strings:
    // {"name":"Text","extensions":["txt"]} passes, but ["txt",1] refuses it.
    const bool named = filter.is_object() && filter.contains("name") && filter["name"].is_string();
    const bool listed = named && filter.contains("extensions") && filter["extensions"].is_array() &&
                        std::ranges::all_of(filter["extensions"], [](const json& e) { return e.is_string(); });
    // The first bad filter refuses the entire request, and filters already collected are dropped
    // with it.
    if (!listed) {
      return std::string(kBadDialogOptions) + "filters の各項目は {name: 文字列, extensions: 文字列の配列} です";
    }
    request.filters.push_back({filter["name"].get<std::string>(), filter["extensions"].get<std::vector<std::string>>()});
  }
  return request;
}

void installHostCommands(MainWindowCommands& bridge, const HostServices& services,
                         const std::shared_ptr<SaveTargets>& saveTargets) {
  // Captures services by reference, so the services must stay alive as long as the bridge can run
  // this handler.
  bridge.add("load_text_vault", {}, [&services](const json&) {
    return loadTextVault(services.resourceDir(), services.textKey);
  });
  bridge.add("save_text_file", {{"path", ArgKind::String}, {"contents", ArgKind::String}},
             [saveTargets](const json& args) {
               // get_ref does not throw here because the bridge has already checked both arguments
               // as strings. saveChosenTextFile consumes the path from saveTargets, so each dialog
               // answer allows a single write.
               return saveChosenTextFile(*saveTargets, args["path"].get_ref<const std::string&>(),
                                         args["contents"].get_ref<const std::string&>());
             });
}

void installSql(MainWindowCommands& bridge, const HostServices& services) {
  // One set of connections, used only by the runner's one worker thread.
  auto databases = std::make_shared<SqlDatabases>(services.configDir);
  TaskRunner& runner = *services.sqlRunner;
  // A stopping program cuts short a statement that would not end by itself.
  runner.setInterrupt([weak = std::weak_ptr<SqlDatabases>(databases)] {
    if (const auto alive = weak.lock()) alive->interrupt();
  });
  const std::vector<Param> statement = {
      {"db", ArgKind::String}, {"query", ArgKind::String}, {"values", ArgKind::Array, true}};
  // "values" is optional and may be null or absent; both cases give an empty array, so execute and
  // select always receive an array.
  const auto valuesOf = [](const json& args) {
    return args.contains("values") && args["values"].is_array() ? args["values"] : json::array();
  };

  bridge.addAsync("sql.load", {{"db", ArgKind::String}}, [databases, &runner](const json& args, Reply reply) {
    // The db name is copied into the task, so the job that runs later on the runner's thread does
    // not refer to args.
    runner.run([databases, db = args["db"].get<std::string>()] { return databases->load(db); }, std::move(reply));
  });
  bridge.addAsync("sql.execute", statement, [databases, &runner, valuesOf](const json& args, Reply reply) {
    runner.run([databases, db = args["db"].get<std::string>(), query = args["query"].get<std::string>(),
                values = valuesOf(args)] { return databases->execute(db, query, values); },
               std::move(reply));
  });
  bridge.addAsync("sql.select", statement, [databases, &runner, valuesOf](const json& args, Reply reply) {
    runner.run([databases, db = args["db"].get<std::string>(), query = args["query"].get<std::string>(),
                values = valuesOf(args)] { return databases->select(db, query, values); },
               std::move(reply));
  });
  bridge.addAsync("sql.batch", {{"db", ArgKind::String}, {"statements", ArgKind::Array}},
                  [databases, &runner](const json& args, Reply reply) {
                    // The bridge checks only that statements is an array; its elements reach batch
                    // unchecked.
                    runner.run([databases, db = args["db"].get<std::string>(), statements = args["statements"]] {
                      return databases->batch(db, statements);
                    }, std::move(reply));
                  });
  bridge.addAsync("sql.close", {{"db", ArgKind::String, true}}, [databases, &runner](const json& args, Reply reply) {
    std::optional<std::string> db;
    // An absent or null db becomes an empty optional, which is passed on to close as is.
    if (args.contains("db") && args["db"].is_string()) db = args["db"].get<std::string>();
    runner.run([databases, db] { return databases->close(db); }, std::move(reply));
  });
}

void installShellCommands(MainWindowCommands& bridge, const HostServices& services,
                          const std::shared_ptr<SaveTargets>& saveTargets) {
  Shell& shell = *services.shell;
  bridge.add("app.version", {}, [](const json&) { return Result::ok(std::string(appVersion())); });
  bridge.add("app.name", {}, [](const json&) { return Result::ok(std::string(kAppConfig.productName)); });
  bridge.add("app.identifier", {}, [](const json&) { return Result::ok(std::string(kAppConfig.identifier)); });
  bridge.add("window.setTitle", {{"label", ArgKind::String}, {"value", ArgKind::String}}, [&shell](const json& args) {
    const auto label = args["label"].get<std::string>();
    // A false return from setWindowTitle means no window has that label; the error names the
    // label.
    if (!shell.setWindowTitle(label, args["value"].get<std::string>())) {
      return Result::error("window not found: " + label);
    }
    return Result::ok();
  });
  // Answers once the print has ended, so the page knows when the document may change.
  bridge.addAsync("webview.print", {}, [&shell](const json&, Reply reply) {
    // The reply moves into the print callback, so the call is answered with the print's outcome
    // text only when the print reports back.
    shell.printWebView([reply = std::move(reply)](std::string_view outcome) { reply(Result::ok(std::string(outcome))); });
  });
  bridge.add("process.restart", {}, [&shell](const json&) {
    shell.restart();
    return Result::ok();
  });
  bridge.addAsync("dialog.save", {{"options", ArgKind::Object, true}}, [&shell, saveTargets](const json& args, Reply reply) {
    // The empty object is static so the reference taken below stays valid when options are absent,
    // null or not an object.
    static const json noOptions = json::object();
    const auto found = args.find("options");
    const json& options = found != args.end() && found->is_object() ? *found : noOptions;
    const auto request = saveDialogRequest(options);
    // Unusable options are answered at once with the refusal message, and no dialog opens.
    if (const auto* wrong = std::get_if<std::string>(&request)) return reply(Result::error(*wrong));
    shell.chooseSavePath(std::get<SaveDialogRequest>(request), [reply = std::move(reply), saveTargets](std::optional<std::string> path) {
      // The path is allowed before the reply, so a save_text_file sent after the answer finds it.
      // A cancelled dialog answers null and allows nothing.
      if (path) saveTargets->allow(*path);
      reply(path ? Result::ok(*path) : Result::ok(nullptr));
    });
  });
}

void installUpdater(MainWindowCommands& bridge, const HostServices& services) {
  Updater* updater = services.updater;
  TaskRunner* runner = services.updateRunner;
  const auto unavailable = [] { return Result::error("updater unavailable"); };
  // A stopping program ends its transfers instead of waiting for them.
  if (updater && runner) runner->setInterrupt([updater] { updater->cancel(); });
  bridge.addAsync("updater.check", {}, [updater, runner, unavailable](const json&, Reply reply) {
    // Without an updater or runner the call is answered at once with an error, and nothing is
    // queued.
    if (!updater || !runner) return reply(unavailable());
    runner->run([updater] { return updater->check(); }, std::move(reply));
  });
  bridge.addAsync("updater.downloadAndInstall", {{"handle", ArgKind::Integer}},
                  [updater, runner, unavailable](const json& args, Reply reply) {
                    if (!updater || !runner) return reply(unavailable());
                    runner->run([updater, handle = args["handle"].get<int>()] { return updater->downloadAndInstall(handle); },
                                std::move(reply));
                  });
  // Runs synchronously without the runner. With no updater it answers an empty array instead of
  // the error the other updater commands give.
  bridge.add("updater.events", {{"handle", ArgKind::Integer}}, [updater](const json& args) {
    return updater ? Result::ok(updater->takeEvents(args["handle"].get<int>())) : Result::ok(json::array());
  });
}

}  // namespace

void installCommands(CommandBridge& bridge, const HostServices& services) {
  MainWindowCommands commands(bridge);
  // What the save dialog answered is what save_text_file may write.
  const auto saveTargets = std::make_shared<SaveTargets>(services.configDir / kUnfinishedSaves);
  installHostCommands(commands, services, saveTargets);
  installSql(commands, services);
  installShellCommands(commands, services, saveTargets);
  installUpdater(commands, services);
}

}  // namespace hoshido::host
