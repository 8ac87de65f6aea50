#pragma once

#include <webkit/webkit.h>

namespace hoshido::host {

// The page draws its own light or dark theme, but the popups of its select
// boxes are GTK widgets drawn in GTK's theme: the page tells the host which
// theme it shows, and GTK draws its widgets (popups, window frame) in the
// same light or dark variant.
void followPageTheme(WebKitUserContentManager* content);

}  // namespace hoshido::host
