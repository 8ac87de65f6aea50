#pragma once
// Where the program keeps and finds its files.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "result.hpp"

namespace hoshido::host {

// Environment lookup, replaceable in tests; nullptr when a variable is unset.
using Environment = std::function<const char*(const char* name)>;
Environment processEnvironment();

// Redirects every per-user data location at once (tests use temp folders).
inline constexpr const char* kDataHomeVariable = "HOSHIDO_DATA_HOME";

struct DataLocations {
  std::filesystem::path configDir;       // hoshido.db
  std::filesystem::path webViewDataDir;  // key-value storage and object store
  std::filesystem::path webViewCacheDir;
  // The application's identity on the session bus: one running program per
  // data folder.
  std::string applicationId;
};

// With HOSHIDO_DATA_HOME=D (development and test builds only): D, D/webview
// and D/cache, under an application id of its own. Otherwise the XDG base
// folders (XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, falling back to
// ~/.config, ~/.local/share, ~/.cache), each with app.hoshido/ appended.
DataLocations dataLocations(const Environment& env);

// Creates `dir` (and missing parents) readable by its owner only, and narrows
// an existing one of ours to the owner: the client register lives there.
// 0 or the errno of the failure.
int makePrivateDir(const std::filesystem::path& dir);

// Takes the lock that makes one program the only user of a data folder,
// whatever desktop session started it. Held until the process ends or execs.
// 0, or EWOULDBLOCK when another program holds it, or the errno of the failure.
int lockDataFolder(const std::filesystem::path& dir);

// "" when the program can write into the folders of the register and the
// web view's storage; otherwise the
// Japanese sentence saying which folder and why not.
std::string dataFolderProblem(const DataLocations& locations);

// The running executable, read once at start: after an update replaces the
// file, /proc/self/exe would name the deleted old one.
Result executablePath();

// The folder that holds resources/: the executable's own folder when it has a
// resources/ folder (a build tree), otherwise ../share/hoshido beside it (an
// installed program).
std::filesystem::path resourceDirFor(const std::filesystem::path& executable);

}  // namespace hoshido::host
