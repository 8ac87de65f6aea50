#pragma once
// The pieces of the updater that need no network: semantic versions, the
// release manifest, and minisign signatures (Ed25519, plain "Ed" or
// prehashed "ED" with BLAKE2b-512, with the trusted comment's global
// signature checked too).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hoshido::host {

struct SemVer {
  unsigned long major = 0, minor = 0, patch = 0;
  std::vector<std::string> preRelease;  // dot-separated identifiers
};

// MAJOR.MINOR.PATCH[-pre][+build], nothing else (no "v", no leading zeros).
std::optional<SemVer> parseSemVer(std::string_view text);
// Semantic-version precedence: negative, zero or positive.
int compareSemVer(const SemVer& a, const SemVer& b);

struct Release {
  std::string version;
  std::string notes;      // "" when the manifest has none
  std::string url;        // the package
  std::string signature;  // minisign signature text of the package
};

// The platform key of this build: operating system, "-", processor.
inline constexpr std::string_view kPlatformKey = "linux-x86_64";

// The manifest's release for `platform`, or why it cannot be used.
struct ManifestReading {
  std::optional<Release> release;
  std::string error;
};
ManifestReading readManifest(std::string_view json, std::string_view platform);

// "" when `signature` (a .minisig text, or its base64) is a valid signature
// of `data` by the key in `publicKey` (base64 of a minisign public-key file,
// or the key line itself); otherwise what is wrong.
// The signature's trusted comment (signed with it) goes to `trustedComment`.
std::string verifyMinisign(std::string_view publicKey, std::string_view signature, std::string_view data,
                           std::string* trustedComment = nullptr);

// The release tooling signs "hoshido <version> <platform>" as the trusted
// comment, so the version is the package's own, not the manifest's claim.
// "" when that version is the offered one and newer than the running one;
// otherwise what is wrong.
std::string signedVersionProblem(std::string_view trustedComment, std::string_view offered, std::string_view running);

}  // namespace hoshido::host
