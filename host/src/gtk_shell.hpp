#pragma once
// The shell facilities on GTK: save dialog, window title, printing, restart.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <optional>

#include "launch_options.hpp"
#include "shell.hpp"

namespace hoshido::host {

class GtkShell final : public Shell {
 public:
  explicit GtkShell(LaunchOptions options) : options_(std::move(options)) {}

  // The main window and its view, once they exist.
  void attach(GtkApplication* application, GtkWindow* window, WebKitWebView* view);
  // The window is gone: later calls find nothing to act on.
  void detach() {
    window_ = nullptr;
    view_ = nullptr;
  }

  void chooseSavePath(const SaveDialogRequest& request,
                      std::function<void(std::optional<std::string>)> done) override;
  bool setWindowTitle(std::string_view label, const std::string& title) override;
  void printWebView(std::function<void(std::string_view outcome)> done) override;
  void restart() override;

  // Set once restart() has ended the main loop; main() then starts the program again.
  bool restartRequested() const { return restartRequested_; }

 private:
  LaunchOptions options_;
  GtkApplication* application_ = nullptr;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool restartRequested_ = false;
  bool printing_ = false;
  // Where the user last saved a PDF in this run; the documents folder before that.
  std::optional<std::filesystem::path> printFolder_;
};

}  // namespace hoshido::host
