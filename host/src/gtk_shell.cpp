#include "gtk_shell.hpp"

#include "config.hpp"
#include "gui_thread.hpp"
#include "printing.hpp"
#include "save_dialog.hpp"

namespace hoshido::host {

void GtkShell::attach(GtkApplication* application, GtkWindow* window, WebKitWebView* view) {
  application_ = application;
  window_ = window;
  view_ = view;
}

void GtkShell::chooseSavePath(const SaveDialogRequest& request,
                              std::function<void(std::optional<std::string>)> done) {
  if (options_.automation && options_.saveDialogAnswer) return done(seamSaveAnswer(*options_.saveDialogAnswer, request));
  if (!window_) return done(std::nullopt);
  runSaveDialog(window_, request, std::move(done));
}

bool GtkShell::setWindowTitle(std::string_view label, const std::string& title) {
  if (label != kAppConfig.windowLabel || !window_) return false;
  gtk_window_set_title(window_, title.c_str());
  return true;
}

void GtkShell::printWebView() {
  // The print dialog runs its own loop: open it after the page's call has
  // been answered, so window.print() returns at once.
  postToGui([this] {
    if (view_) host::printWebView(view_, window_, options_.automation ? options_.printToFile : std::nullopt);
  });
}

void GtkShell::restart() {
  restartRequested_ = true;
  postToGui([this] {
    if (application_) g_application_quit(G_APPLICATION(application_));
  });
}

}  // namespace hoshido::host
