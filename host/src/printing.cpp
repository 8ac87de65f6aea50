/*
 * Prints a web view on A4 with zero margins, through GTK's print dialog or, under automation,
 * straight to a PDF. printWebView builds the page setup and settings, hands them to a
 * WebKitPrintOperation and tracks it with a heap Running record. The failed signal only sets a
 * flag; finished, or a cancelled dialog, calls Running::end. That reads back the chosen output
 * folder, releases the operation and deletes the record before calling the callback.
 */
#include "printing.hpp"

#include <cstdio>
#include <utility>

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

std::string fileUri(const std::filesystem::path& path) {
  gchar* uri = g_filename_to_uri(std::filesystem::absolute(path).c_str(), nullptr, nullptr);
  std::string out = uri ? uri : "";
  g_free(uri);
  return out;
}

void printIntoFile(GtkPrintSettings* settings, const std::filesystem::path& pdf) {
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, fileUri(pdf).c_str());
}

// The dialog's file printer proposes output-dir/output-basename.pdf.
GtkPrintSettings* settingsFor(GtkPageSetup* setup, const PrintJob& job) {
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_paper_size(settings, gtk_page_setup_get_paper_size(setup));
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  // GTK takes the folder as a file URI and the name as a base name without extension.
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_DIR, fileUri(job.folder).c_str());
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_BASENAME, job.fileName.c_str());
  // An explicit PDF file wins over a dialog answer; an empty answer sets no output here because
  // printWebView has already returned Cancelled for it.
  if (job.pdfFile) {
    printIntoFile(settings, *job.pdfFile);
  } else if (job.dialogAnswer && !job.dialogAnswer->empty()) {
    const std::string& answer = *job.dialogAnswer;
    // E.g. answer "/tmp/out/" with fileName "Invoice" gives /tmp/out/Invoice.pdf, while
    // "/tmp/x.pdf" is used as given.
    printIntoFile(settings, answer.ends_with('/') ? std::filesystem::path(answer) / (job.fileName + ".pdf")
                                                  : std::filesystem::path(answer));
  }
  return settings;
}

// One running operation: reports its end once, then lets go of everything.
struct Running {
  WebKitPrintOperation* operation;
  PrintDone done;
  bool failed = false;

  void end(PrintOutcome outcome) {
    std::optional<std::filesystem::path> folder;
    if (outcome == PrintOutcome::Finished) {
      GtkPrintSettings* chosen = webkit_print_operation_get_print_settings(operation);
      // Read from the settings the operation ended with, so the file picked in the dialog is the
      // one reported; with no URI no folder is reported.
      const char* uri = chosen ? gtk_print_settings_get(chosen, GTK_PRINT_SETTINGS_OUTPUT_URI) : nullptr;
      if (gchar* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr) {
        folder = std::filesystem::path(path).parent_path();
        g_free(path);
      }
    }
    // Disconnecting first keeps a later signal from reaching the freed record.
    g_signal_handlers_disconnect_by_data(operation, this);
    g_object_unref(operation);
    // The callback is moved out before delete this so that it outlives the record.
    PrintDone report = std::move(done);
    delete this;
    report(outcome, std::move(folder));
  }
};

void onFailed(WebKitPrintOperation*, GError* error, gpointer data) {
  std::fprintf(stderr, "[print] %s\n", error ? error->message : "printing failed");
  // Only marks the record; the outcome is reported in onFinished, which reads this flag.
  static_cast<Running*>(data)->failed = true;
}

void onFinished(WebKitPrintOperation*, gpointer data) {
  auto* running = static_cast<Running*>(data);
  running->end(running->failed ? PrintOutcome::Failed : PrintOutcome::Finished);
}

}  // namespace

std::string_view printOutcomeName(PrintOutcome outcome) {
  switch (outcome) {
    case PrintOutcome::Finished: return "finished";
    case PrintOutcome::Failed: return "failed";
    case PrintOutcome::Cancelled: return "cancelled";
    case PrintOutcome::Busy: return "busy";
  }
  // Reached only for a value outside the four named outcomes.
  return "failed";
}

std::filesystem::path documentsFolder() {
  if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS); documents && *documents) {
    return documents;
  }
  return g_get_home_dir();
}

void printWebView(WebKitWebView* view, GtkWindow* parent, const PrintJob& job, PrintDone done) {
  // An empty dialog answer means cancel: reported at once, with no operation created.
  if (job.dialogAnswer && job.dialogAnswer->empty() && !job.pdfFile) return done(PrintOutcome::Cancelled, std::nullopt);
  auto* running = new Running{webkit_print_operation_new(view), std::move(done)};
  GtkPageSetup* setup = a4WithoutMargins();
  GtkPrintSettings* settings = settingsFor(setup, job);
  webkit_print_operation_set_page_setup(running->operation, setup);
  webkit_print_operation_set_print_settings(running->operation, settings);
  g_object_unref(settings);
  g_object_unref(setup);

  g_signal_connect(running->operation, "failed", G_CALLBACK(onFailed), running);
  g_signal_connect(running->operation, "finished", G_CALLBACK(onFinished), running);
  // Automation prints without any dialog, to the output that settingsFor set.
  if (job.pdfFile || job.dialogAnswer) {
    webkit_print_operation_print(running->operation);
    return;
  }
  // The dialog runs its own loop until it closes; a cancelled dialog prints
  // nothing and finishes nothing.
  if (webkit_print_operation_run_dialog(running->operation, parent) == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    // After any other response the record stays alive until the finished signal ends it.
    running->end(PrintOutcome::Cancelled);
  }
}

}  // namespace hoshido::host
