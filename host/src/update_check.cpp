/*
 * Decides, without the network, whether an update may be offered and trusted. It parses and orders
 * semantic versions, reads the release manifest into a Release for one platform, and verifies a
 * minisign signature of a package with libsodium. It then checks that the version named in the
 * signature's trusted comment is the offered one and is newer than the running one. Small helpers
 * split strings, test characters and decode base64, and readManifest and signedVersionProblem
 * reuse parseSemVer and compareSemVer. verifyMinisign must run first, because it produces the
 * trusted comment that signedVersionProblem reads.
 */
#include "update_check.hpp"

#include <sodium.h>

#include <charconv>
#include <cstring>

#include <nlohmann/json.hpp>

namespace hoshido::host {

namespace {

// True only for a non-empty run of ASCII digits, so no sign, space or dot passes.
bool isDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A version core number: "0" is accepted but "007" is refused for its leading zero. from_chars
// fails on a value past unsigned long, so an overflowing part gives nullopt rather than a wrapped
// number.
std::optional<unsigned long> numberPart(std::string_view s) {
  if (!isDigits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Always yields at least one part and keeps empty ones: "" gives one empty part and "a..b" gives
// "a", "", "b", and callers reject empty parts themselves. On the last pass `at` is npos, and
// substr clamps the length to the rest of the string.
std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = s.find(separator, start);
    parts.push_back(s.substr(start, at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Non-empty ASCII letters, digits and hyphen only, as allowed in pre-release and build
// identifiers.
bool isIdentifier(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-") ==
                           std::string_view::npos;
}

// Decoded base64 is never longer than its text, so a buffer of text.size() bytes is enough.
// Spaces, CR and LF are skipped, the standard alphabet is used, and any other bad character gives
// nullopt.
std::optional<std::string> base64Decoded(std::string_view text) {
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), " \r\n",
                        &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// Splits on LF, strips one trailing CR and drops empty lines, so the line counts checked in
// verifyMinisign ignore blank lines and CRLF endings.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::string_view line : split(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

// Key and signature blobs start with a 2-byte algorithm name followed by this many key-id bytes.
constexpr std::size_t kKeyIdSize = 8;

}  // namespace

// Build metadata after the first "+" is validated and dropped before the first "-" is searched, so
// a hyphen inside build metadata is never taken for a pre-release. For example "1.2.3-rc.1+exp.5"
// gives 1, 2, 3 with pre-release ["rc", "1"], while "1.2.3-" fails because split yields one empty
// identifier.
std::optional<SemVer> parseSemVer(std::string_view text) {
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    for (std::string_view part : split(text.substr(plus + 1), '.')) {
      if (!isIdentifier(part)) return std::nullopt;
    }
    text = text.substr(0, plus);
  }
  SemVer version;
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    for (std::string_view part : split(text.substr(dash + 1), '.')) {
      // Numeric pre-release identifiers may not have leading zeros, which is what lets
      // compareSemVer order them by length first.
      if (!isIdentifier(part) || (isDigits(part) && part.size() > 1 && part[0] == '0')) return std::nullopt;
      version.preRelease.emplace_back(part);
    }
    text = text.substr(0, dash);
  }
  const auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  const auto major = numberPart(core[0]), minor = numberPart(core[1]), patch = numberPart(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

// Core numbers decide first; the pre-release lists matter only when major, minor and patch are all
// equal.
int compareSemVer(const SemVer& a, const SemVer& b) {
  for (auto [x, y] : {std::pair{a.major, b.major}, {a.minor, b.minor}, {a.patch, b.patch}}) {
    if (x != y) return x < y ? -1 : 1;
  }
  // A pre-release ranks below its release; identifiers compare one by one.
  if (a.preRelease.empty() || b.preRelease.empty()) {
    // When exactly one side has no pre-release, that side is the release and ranks higher, so
    // 1.0.0-alpha against 1.0.0 gives -1.
    return a.preRelease.empty() == b.preRelease.empty() ? 0 : (a.preRelease.empty() ? 1 : -1);
  }
  for (std::size_t i = 0; i < a.preRelease.size() && i < b.preRelease.size(); ++i) {
    const std::string& x = a.preRelease[i];
    const std::string& y = b.preRelease[i];
    if (x == y) continue;
    const bool xNum = isDigits(x), yNum = isDigits(y);
    // Both are numeric without leading zeros, so the shorter string is the smaller number: "2" <
    // "10" by length, and equal lengths compare as text.
    if (xNum && yNum) return x.size() != y.size() ? (x.size() < y.size() ? -1 : 1) : (x < y ? -1 : 1);
    // A numeric identifier ranks below an alphanumeric one; two alphanumeric ones compare by byte
    // value.
    if (xNum != yNum) return xNum ? -1 : 1;
    return x < y ? -1 : 1;
  }
  // When all shared identifiers are equal, the longer list ranks higher, so 1.0.0-alpha <
  // 1.0.0-alpha.1.
  return a.preRelease.size() == b.preRelease.size() ? 0 : (a.preRelease.size() < b.preRelease.size() ? -1 : 1);
}

ManifestReading readManifest(std::string_view text, std::string_view platform) {
  // Parsing with exceptions off yields a discarded value on bad JSON, which fails the object test
  // below, so malformed text is reported rather than thrown.
  const nlohmann::json manifest = nlohmann::json::parse(text, nullptr, false);
  if (!manifest.is_object()) return {std::nullopt, "the manifest is not a JSON object"};
  const auto version = manifest.find("version");
  // The version must be a string that parseSemVer accepts; the Release keeps it as the original
  // text.
  if (version == manifest.end() || !version->is_string() || !parseSemVer(version->get<std::string>())) {
    return {std::nullopt, "the manifest has no semantic version"};
  }
  const auto platforms = manifest.find("platforms");
  if (platforms == manifest.end() || !platforms->is_object()) return {std::nullopt, "the manifest has no platforms"};
  const auto entry = platforms->find(std::string(platform));
  if (entry == platforms->end() || !entry->is_object()) {
    return {std::nullopt, "the manifest has no entry for " + std::string(platform)};
  }
  const auto url = entry->find("url");
  const auto signature = entry->find("signature");
  if (url == entry->end() || !url->is_string() || signature == entry->end() || !signature->is_string()) {
    return {std::nullopt, "the entry for " + std::string(platform) + " lacks url or signature"};
  }
  // Notes start empty and are filled only from a string "notes" field; a field of any other type
  // is ignored.
  Release release{version->get<std::string>(), "", url->get<std::string>(), signature->get<std::string>()};
  if (const auto notes = manifest.find("notes"); notes != manifest.end() && notes->is_string()) {
    release.notes = notes->get<std::string>();
  }
  return {release, ""};
}

std::string verifyMinisign(std::string_view publicKey, std::string_view signature, std::string_view data,
                           std::string* trustedComment) {
  // sodium_init may be called repeatedly; a negative value means the library could not initialise.
  if (sodium_init() < 0) return "the signature library cannot start";

  // The key: a public-key file (comment line, key line) in base64, or the key line.
  std::string keyLine(publicKey);
  // If the input decodes to a file starting with the untrusted-comment header, the key is its
  // second non-empty line; otherwise the input itself is the key line.
  if (const auto file = base64Decoded(publicKey); file && file->starts_with("untrusted comment:")) {
    const auto fileLines = lines(*file);
    if (fileLines.size() < 2) return "the public key is malformed";
    keyLine = std::string(fileLines[1]);
  }
  const auto key = base64Decoded(keyLine);
  // The decoded key must be exactly the 2-byte "Ed" tag, the 8-byte key id and the Ed25519 public
  // key.
  if (!key || key->size() != 2 + kKeyIdSize + crypto_sign_PUBLICKEYBYTES || !key->starts_with("Ed")) {
    return "the public key is malformed";
  }

  // The signature: a .minisig text, possibly in base64.
  std::string sigText(signature);
  // Text that already starts with the header is used as is; anything else must be base64 of such
  // text.
  if (!sigText.starts_with("untrusted comment:")) {
    const auto decoded = base64Decoded(signature);
    if (!decoded) return "the signature is malformed";
    sigText = *decoded;
  }
  const auto sigLines = lines(sigText);
  // The four lines are the untrusted comment, the signature, the trusted comment and the global
  // signature.
  if (sigLines.size() != 4 || !sigLines[2].starts_with("trusted comment: ")) return "the signature is malformed";
  const auto sig = base64Decoded(sigLines[1]);
  const auto globalSig = base64Decoded(sigLines[3]);
  // The signature blob carries the algorithm and key id before the Ed25519 signature, while the
  // global signature is bare.
  if (!sig || sig->size() != 2 + kKeyIdSize + crypto_sign_BYTES || !globalSig ||
      globalSig->size() != crypto_sign_BYTES) {
    return "the signature is malformed";
  }
  const std::string algorithm = sig->substr(0, 2);
  if (algorithm != "Ed" && algorithm != "ED") return "the signature algorithm is unknown";
  if (sig->compare(2, kKeyIdSize, *key, 2, kKeyIdSize) != 0) return "the signature was made by another key";

  const auto* pk = reinterpret_cast<const unsigned char*>(key->data() + 2 + kKeyIdSize);
  const auto* signatureBytes = reinterpret_cast<const unsigned char*>(sig->data() + 2 + kKeyIdSize);
  bool valid;
  // For "ED" the data is first hashed to a 64-byte BLAKE2b digest, and that digest is what was
  // signed; for "Ed" the data itself is verified.
  if (algorithm == "ED") {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
    valid = crypto_sign_verify_detached(signatureBytes, hash, sizeof hash, pk) == 0;
  } else {
    valid = crypto_sign_verify_detached(signatureBytes, reinterpret_cast<const unsigned char*>(data.data()),
                                        data.size(), pk) == 0;
  }
  if (!valid) return "the signature does not match the package";

  // The trusted comment is signed together with the signature itself.
  std::string signedComment(sig->substr(2 + kKeyIdSize));
  // The global signature covers the bare signature bytes followed by the trusted comment text,
  // which binds the comment to this signature.
  signedComment += sigLines[2].substr(std::strlen("trusted comment: "));
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(globalSig->data()),
                                  reinterpret_cast<const unsigned char*>(signedComment.data()), signedComment.size(),
                                  pk) != 0) {
    return "the trusted comment's signature does not match";
  }
  // The comment is handed out only after both checks pass.
  if (trustedComment) *trustedComment = std::string(sigLines[2].substr(std::strlen("trusted comment: ")));
  return "";
}

// Expects words separated by single spaces: a program name, a version and optionally a platform.
// Words after the third are not examined.
std::string signedVersionProblem(std::string_view trustedComment, std::string_view offered, std::string_view running) {
  const auto words = split(trustedComment, ' ');
  if (words.size() < 2 || words[0] != "hoshido" || !parseSemVer(words[1])) {
    return "the signature names no version of the program";
  }
  const std::string signedVersion(words[1]);
  // Compared as text, not by precedence, so a signed "1.2.0+b1" does not match an offered "1.2.0".
  if (signedVersion != offered) {
    return "the package is version " + signedVersion + ", not the offered " + std::string(offered);
  }
  // A missing platform word is accepted; a present one must equal this build's kPlatformKey.
  if (words.size() > 2 && words[2] != kPlatformKey) return "the package is for " + std::string(words[2]);
  const auto runningVersion = parseSemVer(running);
  // The dereference holds because the second word parsed above. A running version that does not
  // parse is reported the same way as one that is not newer.
  if (!runningVersion || compareSemVer(*parseSemVer(signedVersion), *runningVersion) <= 0) {
    return "the package's version " + signedVersion + " is not newer than the running " + std::string(running);
  }
  return "";
}

}  // namespace hoshido::host
