#include "popup_theme.hpp"

#include <gtk/gtk.h>

#include <string>

namespace hoshido::host {

namespace {

constexpr const char* kThemeHandler = "hoshidoTheme";

// Posts whether the root element carries the dark theme's class, at start and on every change.
constexpr const char* kThemeWatchJs = R"JS((() => {
  const handler = window.webkit.messageHandlers.hoshidoTheme;
  let last = null;
  const send = () => {
    const dark = document.documentElement.classList.contains('dark');
    if (dark !== last) handler.postMessage((last = dark));
  };
  new MutationObserver(send).observe(document.documentElement, { attributes: true, attributeFilter: ['class'] });
  send();
})();)JS";

void onThemeMessage(WebKitUserContentManager*, JSCValue* value, gpointer) {
  // Anything but a boolean is ignored, so a stray message leaves the setting as it was.
  if (!jsc_value_is_boolean(value)) return;
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", jsc_value_to_boolean(value), nullptr);
}

}  // namespace

void followPageTheme(WebKitUserContentManager* content) {
  const char* ownPages[] = {"hoshido://app/*", nullptr};
  WebKitUserScript* watch = webkit_user_script_new(kThemeWatchJs, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, ownPages, nullptr);
  webkit_user_content_manager_add_script(content, watch);
  webkit_user_script_unref(watch);
  webkit_user_content_manager_register_script_message_handler(content, kThemeHandler, nullptr);
  // The detailed signal name limits this handler to messages posted to the hoshidoTheme handler.
  g_signal_connect(content, (std::string("script-message-received::") + kThemeHandler).c_str(),
                   G_CALLBACK(onThemeMessage), nullptr);
}

}  // namespace hoshido::host
