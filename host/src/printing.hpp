#pragma once
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <optional>
#include <string>

namespace hoshido::host {

// Prints the web view's content on A4 with no margins of its own (the page's
// print style decides): through the system print dialog, or straight into
// `pdfFile` when one is given (automation only).
void printWebView(WebKitWebView* view, GtkWindow* parent, const std::optional<std::string>& pdfFile);

}  // namespace hoshido::host
