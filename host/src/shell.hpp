#pragma once
// The GUI side of the shell facilities, behind an interface so the command
// table can be built and tested without a display.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hoshido::host {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct SaveDialogRequest {
  std::string defaultPath;  // suggested name, possibly with a folder
  std::vector<FileFilter> filters;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Asks the user for a file to save to; `done` gets the absolute path, or
  // nullopt when the user cancels. `done` runs on the GUI thread.
  virtual void chooseSavePath(const SaveDialogRequest& request,
                              std::function<void(std::optional<std::string>)> done) = 0;
  // False when no window has that label.
  virtual bool setWindowTitle(std::string_view label, const std::string& title) = 0;
  // Prints the web view's content, one operation at a time, through the print
  // dialog once the caller has returned; `done` gets how it ended ("finished",
  // "failed", "cancelled", or "busy" while another print runs), on the GUI thread.
  virtual void printWebView(std::function<void(std::string_view outcome)> done) = 0;
  // Ends the process and starts the installed program again.
  virtual void restart() = 0;
};

}  // namespace hoshido::host
