/*
 * Downloads and installs program updates over HTTPS with libcurl. check fetches the manifest under
 * an overall deadline and, when the manifest offers a newer release for this platform, stores it
 * under a fresh handle. downloadAndInstall takes that handle and downloads the package, queuing
 * progress events per handle for takeEvents to collect. It then verifies the package's minisign
 * signature and signed version, and only after that passes it to installPackage. installPackage
 * unpacks the archive with the system's tar beside the installation and swaps the two folders in
 * one rename; mutex_ guards handles, offers and events, installing_ serialises installs, and every
 * transfer polls cancelled_.
 */
#include "updater.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <random>

#include "os_error.hpp"

// The process environment, passed unchanged to the spawned tar.
extern char** environ;

namespace hoshido::host {

namespace {

namespace fs = std::filesystem;

// 1 MiB for a manifest and 1 GiB for a package, enforced both by onBody and by
// CURLOPT_MAXFILESIZE_LARGE.
constexpr curl_off_t kMaxManifest = 1 << 20;
constexpr curl_off_t kMaxPackage = curl_off_t{1} << 30;

// One transfer's state, reached from onBody through CURLOPT_WRITEDATA. The body accumulates in
// memory, `started` fires once before the first bytes are appended and `chunk` fires after each
// append. fetch fills in `curl` before the transfer starts.
struct Download {
  std::string body;
  curl_off_t limit;
  std::function<void(std::optional<std::uint64_t>)> started;
  std::function<void(std::size_t)> chunk;
  CURL* curl;
  bool announced = false;
};

// How long one transfer may take, and what stops it early.
struct Deadlines {
  std::chrono::seconds total{0};  // 0: none
  std::chrono::seconds connect;
  long lowSpeedBytes;
  std::chrono::seconds lowSpeedTime;
  // onProgress reads this on each progress callback, and setting it aborts the transfer.
  const std::atomic<bool>* cancelled;
};

// curl asks this about once a second even while nothing arrives.
int onProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero return makes curl abort the transfer with CURLE_ABORTED_BY_CALLBACK, so fetch
  // reports it as a failure.
  return static_cast<const std::atomic<bool>*>(data)->load() ? 1 : 0;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* download = static_cast<Download*>(user);
  const std::size_t length = size * count;
  // The content length is read once, at the first body callback; -1, meaning unknown, becomes
  // nullopt.
  if (!download->announced) {
    download->announced = true;
    curl_off_t total = -1;
    curl_easy_getinfo(download->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    if (download->started) download->started(total >= 0 ? std::optional<std::uint64_t>(total) : std::nullopt);
  }
  // Returning fewer bytes than offered makes curl stop with a write error. With the 1 MiB manifest
  // limit, a body of 1048000 bytes followed by a 1000-byte chunk gives 1049000 > 1048576, so the
  // transfer ends before that chunk is appended.
  if (static_cast<curl_off_t>(download->body.size() + length) > download->limit) return 0;  // ends the transfer
  download->body.append(data, length);
  if (download->chunk) download->chunk(length);
  return length;
}

// GET over HTTPS only (redirects too); "" or curl's description of the failure.
std::string fetch(const std::string& url, const std::string& caFile, const Deadlines& deadlines, Download& download) {
  // Each call gets its own easy handle, cleaned up before returning. The error buffer lives in
  // this frame, so it is still readable after cleanup.
  CURL* curl = curl_easy_init();
  if (!curl) return "curl cannot start";
  download.curl = curl;
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // The first request and every redirect target are both restricted to https, so a redirect cannot
  // fall back to plain HTTP.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // An HTTP status of 400 or above is reported as a failure instead of being delivered as a body.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // Keeps curl from using signals for timeouts, as libcurl requires when transfers run on threads
  // other than the main one.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, download.limit);
  // A check has an overall deadline; a download none (a large package on a
  // slow line), but one that trickles or stalls ends.
  if (deadlines.total.count() > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(deadlines.total.count()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(deadlines.connect.count()));
  // A transfer slower than lowSpeedBytes per second for lowSpeedTime seconds is aborted.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, deadlines.lowSpeedBytes);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(deadlines.lowSpeedTime.count()));
  // Progress callbacks are off by default in curl; turning them on is what lets onProgress see a
  // cancellation.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, deadlines.cancelled);
  // An empty caFile leaves curl's default certificate store in place.
  if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
  const CURLcode status = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (status == CURLE_OK) return "";
  // Returns curl's detailed message when it wrote one, otherwise the generic text for the status
  // code.
  return error[0] ? error : curl_easy_strerror(status);
}

// Two draws from random_device, concatenated to keep the temporary names of different updates
// apart.
std::string randomSuffix() {
  std::random_device random;
  return std::to_string(random()) + std::to_string(random());
}

// Runs the system's tar on the package file; "" or why it failed.
std::string untar(const fs::path& package, const fs::path& into) {
  const std::string file = package.string(), dir = into.string();
  // --no-same-owner keeps the extracted files owned by the current user instead of the owners
  // recorded in the archive.
  const char* argv[] = {"tar", "-xzf", file.c_str(), "-C", dir.c_str(), "--no-same-owner", nullptr};
  pid_t child = 0;
  // posix_spawnp searches PATH for tar and returns an error number directly rather than setting
  // errno.
  const int error = posix_spawnp(&child, "tar", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (error != 0) return osErrorText(error);
  int status = 0;
  // Retries a wait that a signal interrupted, so the exit status is read.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal and a non-zero exit both count as failure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "tar failed";
  return "";
}

// Only a folder of our own may be replaced: bin/ holds the program and nothing else.
bool isSelfContained(const fs::path& installation) {
  // Passing the error code makes filesystem failures count as "not self-contained" instead of
  // throwing.
  std::error_code error;
  if (!fs::is_regular_file(installation / "bin" / "hoshido", error)) return false;
  // Any entry in bin other than the program, file or folder, refuses the folder. An iteration
  // error ends the loop and is caught by the final check.
  for (const auto& entry : fs::directory_iterator(installation / "bin", error)) {
    if (entry.path().filename() != "hoshido") return false;
  }
  return !error;
}

}  // namespace

std::string installPackage(const std::string& package, const fs::path& installation) {
  using namespace update_message;
  if (!isSelfContained(installation)) return std::string(kNotSelfContained);
  const fs::path parent = installation.parent_path();
  // The temporary names are hidden and sit in the installation's parent, on the same filesystem,
  // which the exchange below requires. For an installation /opt/app, the archive is
  // /opt/.app.update-<digits>.tar.gz and the new tree is /opt/.app.update-<digits>.
  const std::string stem = "." + installation.filename().string() + ".update-" + randomSuffix();
  const fs::path archive = parent / (stem + ".tar.gz");
  const fs::path fresh = parent / stem;
  std::error_code error;
  // Removal errors are ignored. It runs on every exit path after the archive is written, success
  // included.
  const auto cleanUp = [&] {
    fs::remove(archive, error);
    fs::remove_all(fresh, error);
  };
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(package.data(), static_cast<std::streamsize>(package.size()));
    if (!out.flush()) {
      cleanUp();
      // ofstream does not promise to set errno, so EIO is reported when none was left.
      return std::string(kNotUnpacked) + osErrorText(errno ? errno : EIO);
    }
  }
  if (::mkdir(fresh.c_str(), 0755) != 0) {
    // errno is saved before cleanUp, whose filesystem calls may change it.
    const int e = errno;
    cleanUp();
    return std::string(kNotUnpacked) + osErrorText(e);
  }
  if (std::string wrong = untar(archive, fresh); !wrong.empty()) {
    cleanUp();
    return std::string(kNotUnpacked) + wrong;
  }
  // The unpacked tree must pass the same check as the installation, so a package without
  // bin/hoshido at its top level cannot replace it.
  if (!isSelfContained(fresh)) {
    cleanUp();
    return std::string(kNotUnpacked) + "the package holds no bin/hoshido";
  }
  ::sync();  // the new tree is on disk before it becomes the installation
  // One atomic exchange: before it the old tree is the installation, after it the new one.
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, installation.c_str(), RENAME_EXCHANGE) != 0) {
    // RENAME_EXCHANGE needs both paths to exist; when it fails, only the new tree and the archive
    // are removed.
    const int e = errno;
    cleanUp();
    return std::string(kNotInstalled) + osErrorText(e);
  }
  cleanUp();  // `fresh` now names the old tree
  return "";
}

Result Updater::check() {
  // A manifest needs no callbacks, and fetch fills in the curl handle.
  Download download{"", kMaxManifest, {}, {}, nullptr};
  const Deadlines deadlines{config_.checkDeadline, config_.connectDeadline, config_.lowSpeedBytes,
                            config_.lowSpeedTime, &cancelled_};
  // The check has an overall deadline from config_, unlike a package download.
  if (std::string wrong = fetch(config_.endpoint, config_.caFile, deadlines, download); !wrong.empty()) {
    return Result::error(std::string(update_message::kDownloadFailed) + wrong);
  }
  const ManifestReading reading = readManifest(download.body, kPlatformKey);
  if (!reading.release) return Result::error(std::string(update_message::kDownloadFailed) + reading.error);
  const auto offered = parseSemVer(reading.release->version);
  const auto running = parseSemVer(config_.currentVersion);
  // There is also nothing to offer when the running version itself does not parse.
  if (!offered || !running || compareSemVer(*offered, *running) <= 0) return Result::ok(nullptr);  // never a downgrade

  // Handles only grow, so each offer keeps its own number until a later downloadAndInstall looks
  // it up.
  std::lock_guard lock(mutex_);
  const int handle = nextHandle_++;
  offers_[handle] = *reading.release;
  const std::string& notes = reading.release->notes;
  // An empty notes string is sent as JSON null.
  return Result::ok({{"version", reading.release->version},
                     {"body", notes.empty() ? nlohmann::json(nullptr) : nlohmann::json(notes)},
                     {"handle", handle}});
}

void Updater::emit(int handle, nlohmann::json event) {
  std::lock_guard lock(mutex_);
  // operator[] creates the entry on first use, and push_back turns a null json into an array.
  events_[handle].push_back(std::move(event));
}

nlohmann::json Updater::takeEvents(int handle) {
  std::lock_guard lock(mutex_);
  nlohmann::json taken = nlohmann::json::array();
  // The swap leaves an empty array behind, so each event is handed out once; an unknown handle
  // yields an empty array.
  if (const auto found = events_.find(handle); found != events_.end()) taken.swap(found->second);
  return taken;
}

Result Updater::downloadAndInstall(int handle) {
  using namespace update_message;
  Release release;
  {
    std::lock_guard lock(mutex_);
    const auto found = offers_.find(handle);
    if (found == offers_.end()) return Result::error(std::string(kUnknownHandle));
    // The release is copied so the lock is not held during the long download.
    release = found->second;
  }
  // Events are queued under the handle for takeEvents: Started with the content length or null,
  // then one Progress per received chunk.
  Download download{"", kMaxPackage,
                    [this, handle](std::optional<std::uint64_t> total) {
                      emit(handle, {{"event", "Started"},
                                    {"data", {{"contentLength", total ? nlohmann::json(*total) : nlohmann::json()}}}});
                    },
                    [this, handle](std::size_t length) {
                      emit(handle, {{"event", "Progress"}, {"data", {{"chunkLength", length}}}});
                    },
                    nullptr};
  // No overall deadline, since a large package may take long, but the connect and low-speed limits
  // still apply.
  const Deadlines deadlines{std::chrono::seconds(0), config_.connectDeadline, config_.lowSpeedBytes,
                            config_.lowSpeedTime, &cancelled_};
  if (std::string wrong = fetch(release.url, config_.caFile, deadlines, download); !wrong.empty()) {
    return Result::error(std::string(kDownloadFailed) + wrong);
  }
  // An empty body never reaches onBody, so Started is emitted here with a length of 0 to keep the
  // order Started, then Finished.
  if (!download.announced) download.started(0);
  emit(handle, {{"event", "Finished"}});
  std::string trustedComment;
  // The signature is checked against the whole downloaded body before anything is written to disk.
  if (std::string wrong = verifyMinisign(config_.publicKey, release.signature, download.body, &trustedComment);
      !wrong.empty()) {
    return Result::error(std::string(kNotVerified) + wrong);
  }
  // The version is taken from the signed comment, not the manifest. It must equal the offered one
  // and be newer than the running one.
  if (std::string wrong = signedVersionProblem(trustedComment, release.version, config_.currentVersion);
      !wrong.empty()) {
    return Result::error(std::string(kNotNewer) + wrong);
  }
  // Only one install replaces the installation at a time, even when two handles finish downloading
  // together.
  std::lock_guard installing(installing_);
  if (std::string wrong = installPackage(download.body, config_.installation); !wrong.empty()) {
    return Result::error(wrong);
  }
  return Result::ok();
}

}  // namespace hoshido::host
