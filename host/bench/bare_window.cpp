// The yardstick of the start-up benchmark: the least a WebKitGTK 6.0 program
// can be — one window, one web view, one static page, no bridge, no scheme.
// Usage: hoshido-bare-window <uri>   (reports its first paint on stdout)
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <string>

#include "first_paint_probe.hpp"

namespace {

// Set by main before the application runs; onActivate reads it.
const char* uri = nullptr;

void onActivate(GtkApplication* app, gpointer) {
  using namespace hoshido::host;
  // The probe script runs in the top frame at document start, so it is in place before anything
  // paints. Its messages reach printProbeLine through the handler named kFirstPaintHandler, via
  // the detailed "script-message-received::" signal.
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* probe = webkit_user_script_new(kFirstPaintProbeJs, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, probe);
  // The content manager holds its own reference to the script, and the view holds one to the
  // manager, so the local references are dropped at once.
  webkit_user_script_unref(probe);
  webkit_user_content_manager_register_script_message_handler(content, kFirstPaintHandler, nullptr);
  g_signal_connect(content, (std::string("script-message-received::") + kFirstPaintHandler).c_str(),
                   G_CALLBACK(printProbeLine), nullptr);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  g_object_unref(content);
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_window_set_child(GTK_WINDOW(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hoshido-bare-window <uri>\n");
    return 2;
  }
  uri = argv[1];
  // NON_UNIQUE lets several benchmark runs exist side by side instead of handing activation to a
  // running instance.
  GtkApplication* app = gtk_application_new("app.hoshido.bench.bare", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(onActivate), nullptr);
  // GApplication sees only the program name, so the URI is never taken as a file or an option.
  char* gtkArgs[] = {argv[0], nullptr};
  const int status = g_application_run(G_APPLICATION(app), 1, gtkArgs);
  g_object_unref(app);
  return status;
}
