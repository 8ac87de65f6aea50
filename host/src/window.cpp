#include "window.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <openssl/rand.h>
#include <webkit/webkit.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "asset_scheme.hpp"
#include "config.hpp"
#include "file_save.hpp"
#include "first_paint_probe.hpp"
#include "popup_theme.hpp"
#include "remote_block.hpp"
#include "window_placement.hpp"

extern "C" const char hoshido_page_bridge_js[];

namespace hoshido::host {

std::string originOf(const std::string& uri) {
  const auto schemeEnd = uri.find("://");
  if (schemeEnd == std::string::npos) return "";
  const auto hostEnd = uri.find_first_of("/?#", schemeEnd + 3);
  return uri.substr(0, hostEnd);
}

namespace {

constexpr const char* kStartFailed = "HOSHIDO の起動に失敗しました";

struct App {
  const CommandBridge* bridge = nullptr;
  GtkShell* shell = nullptr;
  LaunchOptions options;
  DataLocations locations;
  // Known only to the bridge script of our own top-level page: a message
  // without it comes from some other frame.
  std::string callerToken;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  bool reloadedAfterCrash = false;
  // Closing waits for the page to write what it holds (memos typed a moment
  // ago) once; the second close request goes through.
  bool pageFlushed = false;
  bool pageFlushing = false;
  GtkApplication* gtk = nullptr;
};

std::string randomToken() {
  unsigned char bytes[24];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return "";  // no token: every message is refused
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) token += {kHex[b >> 4], kHex[b & 15]};
  return token;
}

std::string htmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c;
    }
  }
  return out;
}

// The program cannot show its page safely: say so in the window and on
// standard error instead of showing it.
void showStartFailure(App* app, const std::string& cause) {
  std::fprintf(stderr, "%s: %s\n", kStartFailed, cause.c_str());
  if (!app->view) return;
  const std::string html = std::string("<!doctype html><html lang=\"ja\"><meta charset=\"utf-8\"><title>HOSHIDO</title>"
                                       "<body style=\"font-family:sans-serif;padding:2rem\"><h1 style=\"font-size:1.2rem\">") +
                           kStartFailed + "</h1><p>" + htmlEscaped(cause) + "</p></body></html>";
  webkit_web_view_load_html(app->view, html.c_str(), "about:blank");
}

void loadStartPage(WebKitWebView* view) {
  const std::string start = std::string(kOrigin) + "/" + std::string(kAppConfig.startPage);
  webkit_web_view_load_uri(view, start.c_str());
}

// --- the command bridge ----------------------------------------------------

// One pending answer to the page. Holds WebKit's reply object until the
// command has answered, possibly after the handler returned.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  void send(const Result& result) const {
    if (!result.isOk()) return webkit_script_message_reply_return_error_message(reply, result.message().c_str());
    // Text from files or the database may hold invalid UTF-8: replace, never throw.
    const std::string json = result.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    JSCValue* answer = jsc_value_new_string(context, json.c_str());
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
  }
};

gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                         gpointer data) {
  auto* app = static_cast<App*>(data);
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  const Reply answer = [pending](const Result& result) { pending->send(result); };
  if (!jsc_value_is_string(value)) {
    answer(Result::error("malformed bridge message"));
    return TRUE;
  }
  // The bridge script, injected only into our own top-level pages, puts the
  // run's token in front of every message; any other frame can post to the
  // handler but does not know the token, and counts as a foreign origin.
  const char* uri = app->view ? webkit_web_view_get_uri(app->view) : nullptr;
  char* text = jsc_value_to_string(value);
  const std::string_view message(text);
  const bool ownFrame = !app->callerToken.empty() && message.starts_with(app->callerToken);
  app->bridge->dispatchMessage(kAppConfig.windowLabel, ownFrame ? originOf(uri ? uri : "") : "",
                               ownFrame ? message.substr(app->callerToken.size()) : message, answer);
  g_free(text);
  return TRUE;
}

// Only the embedded page may be shown; links elsewhere are refused.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitURIRequest* request =
      webkit_navigation_action_get_request(webkit_navigation_policy_decision_get_navigation_action(navigation));
  const std::string uri = webkit_uri_request_get_uri(request);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && (originOf(uri) == kOrigin || uri == "about:blank")) {
    return FALSE;
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// window.print() from any frame goes the same way as webview.print.
gboolean onPrintRequested(WebKitWebView*, WebKitPrintOperation*, gpointer data) {
  static_cast<App*>(data)->shell->printWebView([](std::string_view) {});
  return TRUE;
}

// --- writing what the page holds before the window goes ---------------------

// Longest wait for the page's pending writes: a stuck page must not keep the
// program from ending.
constexpr guint kPageFlushTimeoutMs = 1500;

// One flush of the page, answered by whichever comes first: the page's promise
// or the timeout. Both the script call and the timeout hold it.
struct PageFlush {
  App* app;
  void (*then)(App*);
  guint timeout = 0;
  int holders = 2;
  bool answered = false;

  void finish() {
    if (answered) return;
    answered = true;
    app->pageFlushing = false;
    app->pageFlushed = true;
    then(app);
  }
  void release() {
    if (--holders == 0) delete this;
  }
};

void onPageFlushed(GObject* view, GAsyncResult* result, gpointer data) {
  auto* flush = static_cast<PageFlush*>(data);
  GError* error = nullptr;
  if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error)) {
    g_object_unref(value);
  }
  if (error) {
    std::fprintf(stderr, "[hoshido] the page could not write its pending changes: %s\n", error->message);
    g_error_free(error);
  }
  if (!flush->answered) {
    g_source_remove(flush->timeout);
    flush->release();  // the timeout's hold
    flush->finish();
  }
  flush->release();
}

gboolean onPageFlushTimeout(gpointer data) {
  auto* flush = static_cast<PageFlush*>(data);
  std::fprintf(stderr, "[hoshido] the page did not finish writing within %u ms; closing\n", kPageFlushTimeoutMs);
  flush->finish();
  flush->release();
  return G_SOURCE_REMOVE;
}

// Asks the page to write what it holds (`window.__hoshidoFlush`, a promise that
// settles once the host has answered every pending write), then runs `then`.
// Without a page, or once flushed, `then` runs at once.
void flushPageThen(App* app, void (*then)(App*)) {
  if (app->pageFlushing) return;
  if (app->pageFlushed || !app->view) return then(app);
  app->pageFlushing = true;
  auto* flush = new PageFlush{app, then};
  flush->timeout = g_timeout_add(kPageFlushTimeoutMs, onPageFlushTimeout, flush);
  webkit_web_view_call_async_javascript_function(
      app->view, "if (typeof window.__hoshidoFlush === 'function') await window.__hoshidoFlush();", -1, nullptr,
      nullptr, nullptr, nullptr, onPageFlushed, flush);
}

void closeWindow(App* app) {
  if (app->window) gtk_window_close(app->window);
}

void quitApplication(App* app) { g_application_quit(G_APPLICATION(app->gtk)); }

// Every way of closing the window (its close button, the page, an automation
// session) passes here: the first request lets the page write, then closes.
gboolean onWindowCloseRequest(GtkWindow*, gpointer data) {
  auto* app = static_cast<App*>(data);
  if (app->pageFlushed || !app->view) return FALSE;
  flushPageThen(app, closeWindow);
  return TRUE;
}

// The page (or an automation session) asked to close: close the window, which
// ends the program the ordinary way.
void onCloseRequested(WebKitWebView* view, gpointer) {
  if (GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(view))) gtk_window_close(GTK_WINDOW(root));
}

// A crashed web process leaves a blank view: load the page again once, and
// after a second crash say that the program cannot run.
void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* app = static_cast<App*>(data);
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  if (!app->reloadedAfterCrash) {
    app->reloadedAfterCrash = true;
    std::fprintf(stderr, "[hoshido] the web process ended; loading the page again\n");
    return loadStartPage(view);
  }
  showStartFailure(app, "画面を表示するプロセスが繰り返し終了しました");
}

// Late print or title calls must find no window rather than a freed one.
void onWindowDestroyed(GtkWidget*, gpointer data) {
  auto* app = static_cast<App*>(data);
  app->shell->detach();
  app->view = nullptr;
  app->window = nullptr;
}

// --- automation (tests drive the real window through WebKitWebDriver) -------

WebKitWebView* onAutomationCreateWebView(WebKitAutomationSession*, gpointer data) {
  return static_cast<App*>(data)->view;
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "hoshido");
  webkit_application_info_set_version(info, 0, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onAutomationCreateWebView), data);
}

// --- the window ------------------------------------------------------------

WebKitUserContentManager* userContent(App* app) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const char* ownPages[] = {"hoshido://app/*", nullptr};
  std::string script = hoshido_page_bridge_js;
  const std::string_view placeholder = "__HOSHIDO_CALLER_TOKEN__";
  if (const auto at = script.find(placeholder); at != std::string::npos) {
    script.replace(at, placeholder.size(), app->callerToken);
  }
  WebKitUserScript* bridge = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, ownPages, nullptr);
  webkit_user_content_manager_add_script(content, bridge);
  webkit_user_script_unref(bridge);
  followPageTheme(content);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "hoshido", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::hoshido", G_CALLBACK(onScriptMessage), app);

  if (app->options.reportFirstPaint) {
    WebKitUserScript* probe = webkit_user_script_new(kFirstPaintProbeJs, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, probe);
    webkit_user_script_unref(probe);
    webkit_user_content_manager_register_script_message_handler(content, kFirstPaintHandler, nullptr);
    g_signal_connect(content, (std::string("script-message-received::") + kFirstPaintHandler).c_str(),
                     G_CALLBACK(printProbeLine), nullptr);
  }
  return content;
}

WebKitWebView* createWebView(App* app) {
  WebKitWebContext* context = webkit_web_context_new();
  registerAssetScheme(context);
  if (app->options.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), app);
  }
  // Key-value storage and the object store persist here across restarts.
  WebKitNetworkSession* network = webkit_network_session_new(app->locations.webViewDataDir.c_str(),
                                                             app->locations.webViewCacheDir.c_str());
  WebKitUserContentManager* content = userContent(app);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "network-session", network,
                                            "user-content-manager", content, "is-controlled-by-automation",
                                            app->options.automation ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  g_object_unref(network);
  g_object_unref(context);

  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, kDeveloperSwitches && g_getenv("HOSHIDO_DEVTOOLS"));
  webkit_settings_set_enable_write_console_messages_to_stdout(settings,
                                                              kDeveloperSwitches && g_getenv("HOSHIDO_CONSOLE"));
  // Forms, tables and diagrams need no GPU compositing; drawing on the CPU
  // halves the web process's memory and avoids weak GL drivers.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), app);
  g_signal_connect(view, "print", G_CALLBACK(onPrintRequested), app);
  g_signal_connect(view, "close", G_CALLBACK(onCloseRequested), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), app);
  return view;
}

void onActivate(GtkApplication* gtk, gpointer data) {
  auto* app = static_cast<App*>(data);
  if (app->window) {  // one window only: a second start shows this one
    gtk_window_present(app->window);
    return;
  }

  app->view = createWebView(app);
  GtkWidget* window = gtk_application_window_new(gtk);
  app->window = GTK_WINDOW(window);
  g_signal_connect(window, "destroy", G_CALLBACK(onWindowDestroyed), app);
  g_signal_connect(window, "close-request", G_CALLBACK(onWindowCloseRequest), app);
  gtk_window_set_title(GTK_WINDOW(window), std::string(kAppConfig.windowTitle).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), kAppConfig.width, kAppConfig.height);
  // The minimum inner size is the view's; the window has no maximum.
  gtk_widget_set_size_request(GTK_WIDGET(app->view), kAppConfig.minWidth, kAppConfig.minHeight);
  gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
  gtk_window_set_decorated(GTK_WINDOW(window), TRUE);
  gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(app->view));
  app->shell->attach(gtk, GTK_WINDOW(window), app->view);

  centreWhenRealized(GTK_WINDOW(window), kAppConfig.width, kAppConfig.height);
  gtk_window_present(GTK_WINDOW(window));
  if (const std::string problem = dataFolderProblem(app->locations); !problem.empty()) {
    return showStartFailure(app, problem);
  }
  // The start page loads only once nothing but our own content can load.
  blockRemoteContent(webkit_web_view_get_user_content_manager(app->view),
                     app->locations.webViewCacheDir / "content-rules", [app](const std::string& failure) {
                       if (!app->view) return;
                       if (!failure.empty()) return showStartFailure(app, "外部読み込みの遮断を準備できませんでした: " + failure);
                       loadStartPage(app->view);
                     });
}

}  // namespace

int runApplication(char* programName, const CommandBridge& bridge, GtkShell& shell, const LaunchOptions& options,
                   const DataLocations& locations) {
  // Unique per data folder: a second start hands over to the running program,
  // which presents its window, so one process writes the database.
  GtkApplication* gtk = gtk_application_new(locations.applicationId.c_str(), GApplicationFlags{});
  App app{&bridge, &shell, options, locations, randomToken()};
  app.gtk = gtk;
  // A session logout or `kill` ends the program the ordinary way, after the
  // page has written what it holds, so the web view's storage and the database
  // close cleanly; a second signal while the page writes ends it at once.
  // Caught from the start, a signal during start-up takes effect once the
  // main loop runs.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(signal, [](gpointer data) -> gboolean {
      auto* app = static_cast<App*>(data);
      if (app->pageFlushing) quitApplication(app);
      else flushPageThen(app, quitApplication);
      return G_SOURCE_CONTINUE;
    }, &app);
  }
  if (!gtk_init_check()) {
    std::fprintf(stderr, "%s: %s\n", kStartFailed,
                 "ディスプレイに接続できません（DISPLAY または WAYLAND_DISPLAY を確認してください）");
    g_object_unref(gtk);
    return 1;
  }
  // A second start in the same desktop session hands over (above); one from
  // another session finds the data folder locked and ends here.
  if (g_application_register(G_APPLICATION(gtk), nullptr, nullptr) && !g_application_get_is_remote(G_APPLICATION(gtk))) {
    // A folder that cannot be opened is reported in the window (dataFolderProblem).
    if (lockDataFolder(locations.configDir) == EWOULDBLOCK) {
      std::fprintf(stderr, "%s: HOSHIDO は既に起動しています（データフォルダ %s を使用中です）\n", kStartFailed,
                   locations.configDir.c_str());
      g_object_unref(gtk);
      return 1;
    }
    // Only the folder's one program may clear what a killed save left behind.
    removeUnfinishedSaves(locations.configDir / kUnfinishedSaves);
  }
  g_signal_connect(gtk, "activate", G_CALLBACK(onActivate), &app);
  // GTK sees only the program name: our own flags were parsed before.
  char* gtkArgs[] = {programName, nullptr};
  const int status = g_application_run(G_APPLICATION(gtk), 1, gtkArgs);
  g_object_unref(gtk);
  return status;
}

}  // namespace hoshido::host
