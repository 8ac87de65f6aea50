#pragma once
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hoshido::host {

// How one print operation ended, as the page is told.
enum class PrintOutcome { Finished, Failed, Cancelled, Busy };
std::string_view printOutcomeName(PrintOutcome outcome);

// Where a print goes. The dialog proposes `folder`/`fileName`.pdf for a print
// to a file; automation may answer for the dialog instead.
struct PrintJob {
  std::string fileName;             // without ".pdf" (pdfFileName)
  std::filesystem::path folder;     // proposed folder of the PDF
  std::optional<std::string> pdfFile;       // print straight into this file (automation)
  std::optional<std::string> dialogAnswer;  // accept the proposal, into this folder when it ends with '/'; empty: cancel
};

// The folder the user's documents go to (XDG), else the home folder.
std::filesystem::path documentsFolder();

// Called once per operation, on the GUI thread, with the folder of the PDF
// the user chose in the dialog when printing to a file.
using PrintDone = std::function<void(PrintOutcome, std::optional<std::filesystem::path> chosenFolder)>;

// Prints the web view's content on A4 with no margins of its own (the page's
// print style decides): through the system print dialog, or as the job's
// automation fields say.
void printWebView(WebKitWebView* view, GtkWindow* parent, const PrintJob& job, PrintDone done);

}  // namespace hoshido::host
