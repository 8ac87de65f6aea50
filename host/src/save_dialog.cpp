/*
 * Shows GTK's native save dialog and passes the chosen local path to a callback, and turns an
 * automation answer into the same shape. runSaveDialog puts the callback on the heap and attaches
 * it to the dialog's "response" signal. onResponse calls it, then frees both the callback and the
 * dialog.
 */
#include "save_dialog.hpp"

#include <filesystem>

namespace hoshido::host {

namespace {

using Done = std::function<void(std::optional<std::string>)>;

void onResponse(GtkNativeDialog* dialog, int response, gpointer data) {
  auto* done = static_cast<Done*>(data);
  // A response other than accept, or a chosen file with no local path, reaches the callback as
  // nullopt.
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog))) {
      if (char* local = g_file_get_path(file)) {
        path = local;
        g_free(local);
      }
      g_object_unref(file);
    }
  }
  (*done)(std::move(path));
  delete done;
  g_object_unref(dialog);
}

}  // namespace

// GtkFileChooserNative: GtkFileDialog needs GTK 4.10, and Debian 12 has 4.8.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS
void runSaveDialog(GtkWindow* parent, const SaveDialogRequest& request, Done done) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new("名前を付けて保存", parent, GTK_FILE_CHOOSER_ACTION_SAVE,
                                                             "保存", "キャンセル");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // The folder is set only for an absolute path that has a parent: "/home/a/x.csv" opens /home/a
  // and suggests x.csv, while "x.csv" only suggests the name.
  const std::filesystem::path suggested(request.defaultPath);
  if (suggested.is_absolute() && suggested.has_parent_path()) {
    GFile* folder = g_file_new_for_path(suggested.parent_path().c_str());
    gtk_file_chooser_set_current_folder(chooser, folder, nullptr);
    g_object_unref(folder);
  }
  if (!suggested.filename().empty()) gtk_file_chooser_set_current_name(chooser, suggested.filename().c_str());
  for (const FileFilter& wanted : request.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, wanted.name.c_str());
    for (const std::string& extension : wanted.extensions) gtk_file_filter_add_suffix(filter, extension.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
    g_object_unref(filter);
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // The copied callback is owned by this signal connection until onResponse deletes it.
  g_signal_connect(dialog, "response", G_CALLBACK(onResponse), new Done(std::move(done)));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}
G_GNUC_END_IGNORE_DEPRECATIONS

std::optional<std::string> seamSaveAnswer(const std::string& answer, const SaveDialogRequest& request) {
  if (answer.empty()) return std::nullopt;
  // With answer "/tmp/" and defaultPath "a/b.csv", the result is "/tmp/b.csv".
  if (answer.ends_with('/')) return answer + std::filesystem::path(request.defaultPath).filename().string();
  return answer;
}

}  // namespace hoshido::host
