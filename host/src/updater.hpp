#pragma once
// Self-update on Linux: the release manifest over HTTPS (libcurl), the package
// checked against the built-in minisign key before anything is unpacked, and
// the fresh installation swapped in with one atomic rename, so an interrupted
// update leaves the old program whole. The running process keeps its code
// until it restarts.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "result.hpp"
#include "update_check.hpp"

namespace hoshido::host {

struct UpdaterConfig {
  std::string endpoint;                // the manifest's https address
  std::string publicKey;               // minisign public key (base64 of the key file)
  std::string caFile;                  // "" for the system's certificate authorities
  std::string currentVersion;
  std::filesystem::path installation;  // the folder holding bin/hoshido and share/hoshido
  // Deadlines: a check ends within `checkDeadline`; a download that stays
  // below `lowSpeedBytes` per second for `lowSpeedTime` ends too.
  std::chrono::seconds checkDeadline{30};
  std::chrono::seconds connectDeadline{15};
  long lowSpeedBytes = 1024;
  std::chrono::seconds lowSpeedTime{30};
};

// Messages the page may show (a cause follows after ": ").
namespace update_message {
inline constexpr std::string_view kDownloadFailed = "アップデートのダウンロードに失敗しました: ";
inline constexpr std::string_view kNotVerified = "アップデートの署名を確認できませんでした: ";
inline constexpr std::string_view kNotNewer = "このアップデートは適用できません（署名された版が新しくありません）: ";
inline constexpr std::string_view kNotUnpacked = "アップデートを展開できませんでした: ";
inline constexpr std::string_view kNotInstalled = "アップデートを適用できませんでした: ";
inline constexpr std::string_view kNotSelfContained =
    "このインストールは自動更新できません（パッケージマネージャーで更新してください）";
inline constexpr std::string_view kUnknownHandle = "このアップデートは見つかりません";
}  // namespace update_message

class Updater {
 public:
  explicit Updater(UpdaterConfig config) : config_(std::move(config)) {}

  // Blocking; run off the GUI thread. null when no newer release exists,
  // {version, body, handle} when one does, an error when the check failed.
  Result check();
  // Downloads, verifies and installs the release the handle names; the
  // events Started, Progress and Finished are queued for takeEvents.
  Result downloadAndInstall(int handle);
  // The events queued since the last call (any thread).
  nlohmann::json takeEvents(int handle);
  // Ends every transfer within a second or so (any thread): the program is stopping.
  void cancel() { cancelled_ = true; }

 private:
  void emit(int handle, nlohmann::json event);

  UpdaterConfig config_;
  std::atomic<bool> cancelled_{false};
  std::mutex installing_;  // one installation at a time
  std::mutex mutex_;
  std::map<int, Release> offers_;
  std::map<int, nlohmann::json> events_;
  int nextHandle_ = 1;
};

// Unpacks a verified package (a .tar.gz of the installation tree) into a
// fresh folder beside `installation` and exchanges the two atomically; the
// old tree is then removed. "" or what went wrong.
std::string installPackage(const std::string& package, const std::filesystem::path& installation);

}  // namespace hoshido::host
