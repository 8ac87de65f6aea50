#pragma once
// Text the host hands to the desktop (window title, proposed file names). The
// page decides it and a name may come from a file of any size: X11 ends the
// program on a title of megabytes, and a file name holds at most 255 bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace hoshido::host {

inline constexpr std::size_t kMaxTitleBytes = 1024;
inline constexpr std::size_t kMaxFileNameBytes = 200;  // leaves room for ".pdf" and a copy's suffix

// `text` when it fits in `maxBytes`, else its longest prefix that ends on a
// character boundary and leaves room for a closing "…".
std::string capped(std::string_view text, std::size_t maxBytes);

// The proposed name (without ".pdf") of the PDF of a document: its title with
// path separators and control characters replaced, capped; "HOSHIDO" for a
// blank title.
std::string pdfFileName(std::string_view documentTitle);

}  // namespace hoshido::host
