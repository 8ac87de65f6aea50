#pragma once
#include <gtk/gtk.h>

namespace hoshido::host {

// Places the window, once it exists on screen, centred on the first monitor.
// GTK 4 has no placement call of its own: on X11 the window is moved before
// the window manager maps it; under Wayland the compositor places windows.
void centreWhenRealized(GtkWindow* window, int width, int height);

}  // namespace hoshido::host
