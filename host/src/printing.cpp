#include "printing.hpp"

#include <cstdio>
#include <filesystem>

namespace hoshido::host {

namespace {

GtkPageSetup* a4WithoutMargins() {
  GtkPageSetup* setup = gtk_page_setup_new();
  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  gtk_page_setup_set_paper_size(setup, a4);
  gtk_paper_size_free(a4);
  gtk_page_setup_set_top_margin(setup, 0, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup, 0, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup, 0, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup, 0, GTK_UNIT_MM);
  return setup;
}

GtkPrintSettings* settingsFor(GtkPageSetup* setup, const std::optional<std::string>& pdfFile) {
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_paper_size(settings, gtk_page_setup_get_paper_size(setup));
  if (pdfFile) {
    gtk_print_settings_set_printer(settings, "Print to File");
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gchar* uri = g_filename_to_uri(std::filesystem::absolute(*pdfFile).c_str(), nullptr, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
  }
  return settings;
}

void onFailed(WebKitPrintOperation*, GError* error, gpointer) {
  std::fprintf(stderr, "[print] %s\n", error ? error->message : "printing failed");
}

void onFinished(WebKitPrintOperation* operation, gpointer) { g_object_unref(operation); }

}  // namespace

void printWebView(WebKitWebView* view, GtkWindow* parent, const std::optional<std::string>& pdfFile) {
  WebKitPrintOperation* operation = webkit_print_operation_new(view);
  GtkPageSetup* setup = a4WithoutMargins();
  GtkPrintSettings* settings = settingsFor(setup, pdfFile);
  webkit_print_operation_set_page_setup(operation, setup);
  webkit_print_operation_set_print_settings(operation, settings);
  g_object_unref(settings);
  g_object_unref(setup);

  g_signal_connect(operation, "failed", G_CALLBACK(onFailed), nullptr);
  // The operation lives until its pages are out; "finished" drops that reference.
  g_signal_connect(g_object_ref(operation), "finished", G_CALLBACK(onFinished), nullptr);
  if (pdfFile) {
    webkit_print_operation_print(operation);
  } else {
    webkit_print_operation_run_dialog(operation, parent);
  }
  g_object_unref(operation);
}

}  // namespace hoshido::host
