#pragma once
#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "shell.hpp"

namespace hoshido::host {

// GTK's native save dialog, modal to `parent`, with the request's filters;
// `done` gets the chosen path or nullopt when the user cancels.
void runSaveDialog(GtkWindow* parent, const SaveDialogRequest& request,
                   std::function<void(std::optional<std::string>)> done);

// The path the automation seam answers with: "" cancels, a folder (ending in
// "/") receives the suggested file name.
std::optional<std::string> seamSaveAnswer(const std::string& answer, const SaveDialogRequest& request);

}  // namespace hoshido::host
