#include "gtk_shell.hpp"

#include "config.hpp"
#include "display_text.hpp"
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
  gtk_window_set_title(window_, capped(title, kMaxTitleBytes).c_str());
  return true;
}

void GtkShell::printWebView(std::function<void(std::string_view outcome)> done) {
  // A second operation on a page that is still printing ends the web process.
  if (printing_) return done(printOutcomeName(PrintOutcome::Busy));
  printing_ = true;
  // The print dialog runs its own loop: it opens from the main loop, not
  // inside the page's call.
  postToGui([this, done = std::move(done)] {
    if (!view_) {
      printing_ = false;
      return done(printOutcomeName(PrintOutcome::Failed));
    }
    PrintJob job;
    // The page names the document (its title) after what it prints.
    job.fileName = pdfFileName(webkit_web_view_get_title(view_) ? webkit_web_view_get_title(view_) : "");
    job.folder = printFolder_ ? *printFolder_ : documentsFolder();
    if (options_.automation) {
      job.pdfFile = options_.printToFile;
      job.dialogAnswer = options_.saveDialogAnswer;
    }
    host::printWebView(view_, window_, job,
                       [this, done](PrintOutcome outcome, std::optional<std::filesystem::path> chosenFolder) {
                         printing_ = false;
                         if (chosenFolder && !options_.automation) printFolder_ = std::move(chosenFolder);
                         done(printOutcomeName(outcome));
                       });
  });
}

void GtkShell::restart() {
  restartRequested_ = true;
  postToGui([this] {
    if (application_) g_application_quit(G_APPLICATION(application_));
  });
}

}  // namespace hoshido::host
