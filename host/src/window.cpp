#include "window.hpp"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <string>

#include "asset_table.hpp"
#include "config.hpp"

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
  LaunchOptions options;
  GtkApplication* gtk = nullptr;
  WebKitWebView* view = nullptr;
  int status = 0;
};

// --- serving the embedded page ---------------------------------------------

void serveAsset(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  const auto asset = AssetTable::embedded().serve(path ? path : "");
  if (!asset) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset table has no home page");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto* body = new std::string(std::move(asset->body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, asset->contentType.c_str());
  // fetch() sees only the HTTP headers; without Content-Type here streaming
  // WebAssembly compilation refuses the module.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", asset->contentType.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// --- the command bridge ----------------------------------------------------

gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* app = static_cast<App*>(data);
  const char* uri = app->view ? webkit_web_view_get_uri(app->view) : nullptr;
  const std::string origin = originOf(uri ? uri : "");
  Result result = Result::error("malformed bridge message");
  if (jsc_value_is_string(value)) {
    char* text = jsc_value_to_string(value);
    result = app->bridge->dispatchMessage(kAppConfig.windowLabel, origin, text);
    g_free(text);
  }
  if (result.isOk()) {
    const std::string json = result.value().dump();
    JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), json.c_str());
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
  } else {
    webkit_script_message_reply_return_error_message(reply, result.message().c_str());
  }
  return TRUE;
}

// Only the embedded page may be shown; links elsewhere are refused.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitURIRequest* request = webkit_navigation_action_get_request(webkit_navigation_policy_decision_get_navigation_action(navigation));
  const std::string uri = webkit_uri_request_get_uri(request);
  if (originOf(uri) == kOrigin || uri == "about:blank") return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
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

std::string dataDirectory() {
  if (const char* dir = g_getenv("HOSHIDO_WEBVIEW_DATA_DIR"); dir && *dir) return dir;
  gchar* dir = g_build_filename(g_get_user_data_dir(), "hoshido", "webview", nullptr);
  std::string result = dir;
  g_free(dir);
  return result;
}

void onActivate(GtkApplication* gtk, gpointer data) {
  auto* app = static_cast<App*>(data);
  if (app->view) return;  // one window only

  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, std::string(kScheme).c_str(), serveAsset, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kScheme).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(kScheme).c_str());
  if (app->options.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), app);
  }

  const std::string dataDir = dataDirectory();
  const std::string cacheDir = dataDir + "/cache";
  WebKitNetworkSession* network = webkit_network_session_new(dataDir.c_str(), cacheDir.c_str());

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const char* allowList[] = {"hoshido://app/*", nullptr};
  WebKitUserScript* script = webkit_user_script_new(hoshido_page_bridge_js, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "hoshido", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::hoshido", G_CALLBACK(onScriptMessage), app);

  app->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "network-session", network,
                                           "user-content-manager", content, "is-controlled-by-automation",
                                           app->options.automation ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  g_object_unref(network);
  g_object_unref(context);

  WebKitSettings* settings = webkit_web_view_get_settings(app->view);
  webkit_settings_set_enable_developer_extras(settings, g_getenv("HOSHIDO_DEVTOOLS") != nullptr);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, g_getenv("HOSHIDO_CONSOLE") != nullptr);
  g_signal_connect(app->view, "decide-policy", G_CALLBACK(onDecidePolicy), app);

  GtkWidget* window = gtk_application_window_new(gtk);
  gtk_window_set_title(GTK_WINDOW(window), std::string(kAppConfig.windowTitle).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), kAppConfig.width, kAppConfig.height);
  gtk_widget_set_size_request(GTK_WIDGET(app->view), kAppConfig.minWidth, kAppConfig.minHeight);
  gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
  gtk_window_set_child(GTK_WINDOW(window), GTK_WIDGET(app->view));

  const std::string start = std::string(kOrigin) + "/" + std::string(kAppConfig.startPage);
  webkit_web_view_load_uri(app->view, start.c_str());
  gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

int runApplication(int argc, char** argv, const CommandBridge& bridge, const LaunchOptions& options) {
  if (!gtk_init_check()) {
    std::fprintf(stderr, "HOSHIDO の起動に失敗しました: %s\n",
                 "ディスプレイに接続できません（DISPLAY または WAYLAND_DISPLAY を確認してください）");
    return 1;
  }
  App app;
  app.bridge = &bridge;
  app.options = options;
  app.gtk = gtk_application_new(std::string(kAppConfig.identifier).c_str(), G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app.gtk, "activate", G_CALLBACK(onActivate), &app);
  // GTK sees only argv[0]: our own flags are parsed before.
  const int status = g_application_run(G_APPLICATION(app.gtk), 1, argv);
  (void)argc;
  g_object_unref(app.gtk);
  return status;
}

}  // namespace hoshido::host
