/*
 * Queues the task as a one-shot idle source on the default main context; GLib deletes the heap
 * copy once the source is removed.
 */
#include "gui_thread.hpp"

#include <glib.h>

namespace hoshido::host {

void postToGui(std::function<void()> task) {
  using Task = std::function<void()>;
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
}

}  // namespace hoshido::host
