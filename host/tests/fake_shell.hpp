/*
 * Stands in for Shell without any window, answering each request at once. Every override calls its
 * done callback before returning, so the commands' answers arrive synchronously. Tests set
 * saveAnswer beforehand and read saveRequest, title, prints and restarts afterwards.
 */
#pragma once
// A shell without a display: records what the commands asked of it.
#include <optional>
#include <string>

#include "shell.hpp"

namespace hoshido::host {

class FakeShell : public Shell {
 public:
  std::optional<SaveDialogRequest> saveRequest;
  std::optional<std::string> saveAnswer;
  std::string title;
  int prints = 0;
  int restarts = 0;

  void chooseSavePath(const SaveDialogRequest& request, std::function<void(std::optional<std::string>)> done) override {
    saveRequest = request;
    done(saveAnswer);
  }
  bool setWindowTitle(std::string_view label, const std::string& value) override {
    // Only the label main counts as an existing window; any other label gets false.
    if (label != "main") return false;
    title = value;
    return true;
  }
  void printWebView(std::function<void(std::string_view)> done) override {
    ++prints;
    done("finished");
  }
  void restart() override { ++restarts; }
};

}  // namespace hoshido::host
