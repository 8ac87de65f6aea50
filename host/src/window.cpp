#include "window.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "asset_scheme.hpp"
#include "config.hpp"
#include "first_paint_probe.hpp"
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

struct App {
  const CommandBridge* bridge = nullptr;
  GtkShell* shell = nullptr;
  LaunchOptions options;
  DataLocations locations;
  WebKitWebView* view = nullptr;
};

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
  // The caller's origin is the origin of the page in the view; the bridge
  // script exists only in our own top-level pages.
  const char* uri = app->view ? webkit_web_view_get_uri(app->view) : nullptr;
  char* text = jsc_value_to_string(value);
  app->bridge->dispatchMessage(kAppConfig.windowLabel, originOf(uri ? uri : ""), text, answer);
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
  static_cast<App*>(data)->shell->printWebView();
  return TRUE;
}

// The page (or an automation session) asked to close: close the window, which
// ends the program the ordinary way.
void onCloseRequested(WebKitWebView* view, gpointer) {
  if (GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(view))) gtk_window_close(GTK_WINDOW(root));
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
  WebKitUserScript* bridge = webkit_user_script_new(hoshido_page_bridge_js, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, ownPages, nullptr);
  webkit_user_content_manager_add_script(content, bridge);
  webkit_user_script_unref(bridge);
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
  webkit_settings_set_enable_developer_extras(settings, g_getenv("HOSHIDO_DEVTOOLS") != nullptr);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, g_getenv("HOSHIDO_CONSOLE") != nullptr);
  // Forms, tables and diagrams need no GPU compositing; drawing on the CPU
  // halves the web process's memory and avoids weak GL drivers.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), app);
  g_signal_connect(view, "print", G_CALLBACK(onPrintRequested), app);
  g_signal_connect(view, "close", G_CALLBACK(onCloseRequested), nullptr);
  return view;
}

void onActivate(GtkApplication* gtk, gpointer data) {
  auto* app = static_cast<App*>(data);
  if (app->view) return;  // one window only

  app->view = createWebView(app);
  GtkWidget* window = gtk_application_window_new(gtk);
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
  // The start page loads once nothing but our own content can load.
  blockRemoteContent(webkit_web_view_get_user_content_manager(app->view),
                     app->locations.webViewCacheDir / "content-rules", [view = app->view] {
                       const std::string start = std::string(kOrigin) + "/" + std::string(kAppConfig.startPage);
                       webkit_web_view_load_uri(view, start.c_str());
                     });
}

}  // namespace

int runApplication(char* programName, const CommandBridge& bridge, GtkShell& shell, const LaunchOptions& options,
                   const DataLocations& locations) {
  if (!gtk_init_check()) {
    std::fprintf(stderr, "HOSHIDO の起動に失敗しました: %s\n",
                 "ディスプレイに接続できません（DISPLAY または WAYLAND_DISPLAY を確認してください）");
    return 1;
  }
  App app{&bridge, &shell, options, locations};
  GtkApplication* gtk = gtk_application_new(std::string(kAppConfig.identifier).c_str(), G_APPLICATION_NON_UNIQUE);
  g_signal_connect(gtk, "activate", G_CALLBACK(onActivate), &app);
  // A session logout or `kill` ends the program the ordinary way, so the web
  // view's storage and the database close cleanly.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(signal, [](gpointer data) -> gboolean {
      g_application_quit(G_APPLICATION(data));
      return G_SOURCE_CONTINUE;
    }, gtk);
  }
  // GTK sees only the program name: our own flags were parsed before.
  char* gtkArgs[] = {programName, nullptr};
  const int status = g_application_run(G_APPLICATION(gtk), 1, gtkArgs);
  g_object_unref(gtk);
  return status;
}

}  // namespace hoshido::host
