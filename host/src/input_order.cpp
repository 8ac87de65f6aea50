#include "input_order.hpp"

#include <gtk/gtk.h>

#include <string>

namespace hoshido::host {

namespace {

struct InputCount {
  unsigned keys = 0;  // presses of keys other than modifiers since the page loaded
};

gboolean onViewEvent(GtkEventControllerLegacy* controller, GdkEvent* event, gpointer data) {
  auto* count = static_cast<InputCount*>(data);
  const GdkEventType type = gdk_event_get_event_type(event);
  if (type == GDK_KEY_PRESS && !gdk_key_event_is_modifier(event)) {
    count->keys += 1;
  } else if (type == GDK_BUTTON_PRESS) {
    // Sent before the view passes the press on, so it reaches the page first.
    auto* view = WEBKIT_WEB_VIEW(gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(controller)));
    const std::string script = "window.__hoshidoPress && window.__hoshidoPress(" + std::to_string(count->keys) + ")";
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  return FALSE;  // observed only: the view handles every event as before
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent load, gpointer data) {
  if (load == WEBKIT_LOAD_COMMITTED) static_cast<InputCount*>(data)->keys = 0;
}

}  // namespace

void keepInputOrder(WebKitWebView* view) {
  auto* count = new InputCount;
  GtkEventController* controller = gtk_event_controller_legacy_new();
  gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_CAPTURE);
  g_signal_connect(controller, "event", G_CALLBACK(onViewEvent), count);
  gtk_widget_add_controller(GTK_WIDGET(view), controller);
  g_signal_connect_data(view, "load-changed", G_CALLBACK(onLoadChanged), count,
                        [](gpointer data, GClosure*) { delete static_cast<InputCount*>(data); }, GConnectFlags{});
}

}  // namespace hoshido::host
