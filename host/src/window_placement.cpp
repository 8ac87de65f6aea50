/*
 * Centres a window on the first monitor once it is realized: centreWhenRealized hands a heap copy
 * of the wanted size to a realize handler, which reads the monitor's geometry and moves the X11
 * window there; other surfaces are left alone.
 */
#include "window_placement.hpp"

#include <gdk/x11/gdkx.h>

namespace hoshido::host {

namespace {

struct Size {
  int width;
  int height;
};

void centre(GtkWidget* widget, gpointer data) {
  const Size* size = static_cast<const Size*>(data);
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget));
  if (surface == nullptr || !GDK_IS_X11_SURFACE(surface)) return;
  GdkDisplay* display = gdk_surface_get_display(surface);
  GListModel* monitors = gdk_display_get_monitors(display);
  auto* monitor = static_cast<GdkMonitor*>(g_list_model_get_item(monitors, 0));
  if (monitor == nullptr) return;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  g_object_unref(monitor);
  const int x = area.x + (area.width - size->width) / 2;
  const int y = area.y + (area.height - size->height) / 2;
  // Each offset is clamped at zero, so a window wider than the area, say 1200 on a 1000-wide
  // monitor at x 0, goes to 0 rather than -100.
  XMoveWindow(gdk_x11_display_get_xdisplay(display), gdk_x11_surface_get_xid(surface), x > 0 ? x : 0, y > 0 ? y : 0);
}

}  // namespace

void centreWhenRealized(GtkWindow* window, int width, int height) {
  auto* size = new Size{width, height};
  // The destroy notify frees the size when the handler goes; connecting after means centre runs
  // once GTK has created the surface.
  g_signal_connect_data(window, "realize", G_CALLBACK(centre), size,
                        [](gpointer data, GClosure*) { delete static_cast<Size*>(data); }, G_CONNECT_AFTER);
}

}  // namespace hoshido::host
