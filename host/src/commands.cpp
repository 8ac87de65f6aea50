#include "commands.hpp"

#include <array>
#include <memory>

#include "config.hpp"
#include "file_save.hpp"
#include "sql_databases.hpp"
#include "text_vault.hpp"

namespace hoshido::host {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 16> kMainWindowGrants = {
    "load_text_vault", "save_text_file",                              // host commands
    "sql.load",        "sql.execute",    "sql.select", "sql.close",   // SQL facility
    "dialog.save",                                                     // dialogs
    "process.restart",                                                 // process
    "app.version",     "app.name",       "app.identifier",            // shell core set
    "window.setTitle", "webview.print",
    "updater.check",   "updater.downloadAndInstall", "updater.events",   // updater
};

SaveDialogRequest saveDialogRequest(const json& options) {
  SaveDialogRequest request;
  request.defaultPath = options.value("defaultPath", std::string());
  for (const json& filter : options.value("filters", json::array())) {
    request.filters.push_back({filter.at("name").get<std::string>(),
                               filter.at("extensions").get<std::vector<std::string>>()});
  }
  return request;
}

void installHostCommands(CommandBridge& bridge, const HostServices& services,
                         const std::shared_ptr<SaveTargets>& saveTargets) {
  bridge.add("load_text_vault", {}, [&services](const json&) {
    return loadTextVault(services.resourceDir(), services.textKey);
  });
  bridge.add("save_text_file", {{"path", ArgKind::String}, {"contents", ArgKind::String}},
             [saveTargets](const json& args) {
               return saveChosenTextFile(*saveTargets, args["path"].get_ref<const std::string&>(),
                                         args["contents"].get_ref<const std::string&>());
             });
}

void installSql(CommandBridge& bridge, const HostServices& services) {
  // One set of connections, used only by the runner's one worker thread.
  auto databases = std::make_shared<SqlDatabases>(services.configDir);
  TaskRunner& runner = *services.sqlRunner;
  const std::vector<Param> statement = {
      {"db", ArgKind::String}, {"query", ArgKind::String}, {"values", ArgKind::Array, true}};
  const auto valuesOf = [](const json& args) {
    return args.contains("values") && args["values"].is_array() ? args["values"] : json::array();
  };

  bridge.addAsync("sql.load", {{"db", ArgKind::String}}, [databases, &runner](const json& args, Reply reply) {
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
  bridge.addAsync("sql.close", {{"db", ArgKind::String, true}}, [databases, &runner](const json& args, Reply reply) {
    std::optional<std::string> db;
    if (args.contains("db") && args["db"].is_string()) db = args["db"].get<std::string>();
    runner.run([databases, db] { return databases->close(db); }, std::move(reply));
  });
}

void installShellCommands(CommandBridge& bridge, const HostServices& services,
                          const std::shared_ptr<SaveTargets>& saveTargets) {
  Shell& shell = *services.shell;
  bridge.add("app.version", {}, [](const json&) { return Result::ok(std::string(appVersion())); });
  bridge.add("app.name", {}, [](const json&) { return Result::ok(std::string(kAppConfig.productName)); });
  bridge.add("app.identifier", {}, [](const json&) { return Result::ok(std::string(kAppConfig.identifier)); });
  bridge.add("window.setTitle", {{"label", ArgKind::String}, {"value", ArgKind::String}}, [&shell](const json& args) {
    const auto label = args["label"].get<std::string>();
    if (!shell.setWindowTitle(label, args["value"].get<std::string>())) {
      return Result::error("window not found: " + label);
    }
    return Result::ok();
  });
  // Answers once the print has ended, so the page knows when the document may change.
  bridge.addAsync("webview.print", {}, [&shell](const json&, Reply reply) {
    shell.printWebView([reply = std::move(reply)](std::string_view outcome) { reply(Result::ok(std::string(outcome))); });
  });
  bridge.add("process.restart", {}, [&shell](const json&) {
    shell.restart();
    return Result::ok();
  });
  bridge.addAsync("dialog.save", {{"options", ArgKind::Object, true}}, [&shell, saveTargets](const json& args, Reply reply) {
    static const json noOptions = json::object();
    const auto found = args.find("options");
    const json& options = found != args.end() && found->is_object() ? *found : noOptions;
    const SaveDialogRequest request = saveDialogRequest(options);
    shell.chooseSavePath(request, [reply = std::move(reply), saveTargets](std::optional<std::string> path) {
      if (path) saveTargets->allow(*path);
      reply(path ? Result::ok(*path) : Result::ok(nullptr));
    });
  });
}

void installUpdater(CommandBridge& bridge, const HostServices& services) {
  Updater* updater = services.updater;
  TaskRunner* runner = services.updateRunner;
  const auto unavailable = [] { return Result::error("updater unavailable"); };
  bridge.addAsync("updater.check", {}, [updater, runner, unavailable](const json&, Reply reply) {
    if (!updater || !runner) return reply(unavailable());
    runner->run([updater] { return updater->check(); }, std::move(reply));
  });
  bridge.addAsync("updater.downloadAndInstall", {{"handle", ArgKind::Integer}},
                  [updater, runner, unavailable](const json& args, Reply reply) {
                    if (!updater || !runner) return reply(unavailable());
                    runner->run([updater, handle = args["handle"].get<int>()] { return updater->downloadAndInstall(handle); },
                                std::move(reply));
                  });
  bridge.add("updater.events", {{"handle", ArgKind::Integer}}, [updater](const json& args) {
    return updater ? Result::ok(updater->takeEvents(args["handle"].get<int>())) : Result::ok(json::array());
  });
}

}  // namespace

std::span<const std::string_view> mainWindowGrants() { return kMainWindowGrants; }

void installCommands(CommandBridge& bridge, const HostServices& services) {
  // What the save dialog answered is what save_text_file may write.
  const auto saveTargets = std::make_shared<SaveTargets>();
  installHostCommands(bridge, services, saveTargets);
  installSql(bridge, services);
  installShellCommands(bridge, services, saveTargets);
  installUpdater(bridge, services);
  for (std::string_view name : kMainWindowGrants) bridge.grant(kAppConfig.windowLabel, std::string(name));
}

}  // namespace hoshido::host
