/*
 * Tests the host's update checking: how semantic versions parse and order, how a release manifest
 * yields this platform's entry, how minisign signatures over package bytes are verified, and how
 * the version in a signature's trusted comment is checked. The Signatures fixture rebuilds a
 * scratch directory for each test. It then generates two key pairs with the minisign command-line
 * tool and signs a small package file, so those tests need minisign and a shell. Helpers read
 * files back as raw bytes and base64-encode keys and signatures the way manifests carry them.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "update_check.hpp"
#include "scratch_dir.hpp"

using namespace hoshido::host;

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Both parses are dereferenced unchecked, so callers pass only valid versions; the tests check the
// sign of the result.
int compare(const char* a, const char* b) { return compareSemVer(*parseSemVer(a), *parseSemVer(b)); }

// Keys and signatures made by Debian's minisign, as the release tooling does.
struct Signatures : ::testing::Test {
  fs::path dir = scratchDir("hoshido-minisign-test");
  void SetUp() override {
    // The directory name is fixed, so clearing it first keeps keys and signatures from an earlier
    // run from leaking in.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "package.tar.gz", std::ios::binary) << "package bytes\n";
    for (const char* name : {"release", "other"}) {
      // -W makes keys without a password so nothing prompts; this leaves release.pub/release.key
      // and other.pub/other.key in the directory.
      ASSERT_EQ(sh(std::string("minisign -G -W -p ") + name + ".pub -s " + name + ".key"), 0);
    }
  }
  int sh(const std::string& command) const {
    // Running inside dir lets the bare file names resolve there; output is discarded and
    // system()'s raw status is returned, 0 meaning success.
    return std::system(("cd '" + dir.string() + "' && " + command + " >/dev/null 2>&1 </dev/null").c_str());
  }
  std::string sign(const std::string& key, const std::string& flags = "") const {
    // Each call overwrites out.minisig; the trusted comment set here is the text the tamper test
    // later edits.
    EXPECT_EQ(sh("minisign -S " + flags + " -s " + key + ".key -m package.tar.gz -x out.minisig -t 'hoshido 0.2.0'"), 0);
    return readText(dir / "out.minisig");
  }
  std::string publicKey(const std::string& name) const { return readText(dir / (name + ".pub")); }
  std::string data() const { return readText(dir / "package.tar.gz"); }
};

std::string base64(const std::string& text) {
  std::string out(sodium_base64_encoded_len(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // sodium_base64_encoded_len counts a NUL terminator, so dropping one character leaves only the
  // encoded text.
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

}  // namespace

TEST(SemVer, OnlyAStrictlyGreaterVersionCounts) {
  EXPECT_GT(compare("0.2.0", "0.1.0"), 0);
  EXPECT_EQ(compare("0.1.0", "0.1.0"), 0);
  EXPECT_LT(compare("0.0.9", "0.1.0"), 0);
  EXPECT_GT(compare("0.10.0", "0.9.0"), 0);  // numbers, not text
  EXPECT_LT(compare("1.0.0-rc.1", "1.0.0"), 0);
  EXPECT_LT(compare("1.0.0-alpha", "1.0.0-alpha.1"), 0);
  EXPECT_LT(compare("1.0.0-alpha.2", "1.0.0-alpha.10"), 0);
  // A numeric prerelease identifier ranks below an alphanumeric one.
  EXPECT_LT(compare("1.0.0-1", "1.0.0-alpha"), 0);
  EXPECT_EQ(compare("1.0.0+build.5", "1.0.0"), 0);
  // Rejected in turn: empty input, missing parts, a prefix, an extra part, a leading zero, an
  // empty or zero-led prerelease, a non-digit and a trailing space.
  for (const char* bad : {"", "1", "1.0", "v1.0.0", "1.0.0.0", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.x", "1.0.0 "}) {
    EXPECT_FALSE(parseSemVer(bad)) << bad;
  }
}

TEST(Manifest, PicksThisPlatformsEntryOrSaysWhyNot) {
  const std::string good = R"({"version":"0.2.0","notes":"a\nb","pub_date":"2026-12-01T00:00:00Z",
    "platforms":{"linux-x86_64":{"url":"https://example.invalid/p.tar.gz","signature":"sig"},
                 "darwin-x86_64":{"url":"x","signature":"y"}}})";
  const ManifestReading reading = readManifest(good, kPlatformKey);
  ASSERT_TRUE(reading.release) << reading.error;
  EXPECT_EQ(reading.release->version, "0.2.0");
  EXPECT_EQ(reading.release->notes, "a\nb");
  EXPECT_EQ(reading.release->url, "https://example.invalid/p.tar.gz");
  // A manifest without notes still reads, with empty notes.
  EXPECT_EQ(readManifest(R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"u","signature":"s"}}})", kPlatformKey)
                .release->notes,
            "");
  // Each case must give no release and a non-empty error: not JSON, not an object, missing or
  // non-semver version, no entry for this platform, and an entry lacking a signature.
  for (const char* bad : {"not json", "[]", R"({"platforms":{}})", R"({"version":"two","platforms":{}})",
                          R"({"version":"0.2.0","platforms":{"darwin-x86_64":{"url":"x","signature":"y"}}})",
                          R"({"version":"0.2.0","platforms":{"linux-x86_64":{"url":"x"}}})"}) {
    const ManifestReading r = readManifest(bad, kPlatformKey);
    EXPECT_FALSE(r.release) << bad;
    EXPECT_FALSE(r.error.empty()) << bad;
  }
}

TEST_F(Signatures, AcceptOnlyTheReleaseKeysSignatureOfTheseBytes) {
  const std::string key = base64(publicKey("release"));
  const std::string prehashed = sign("release");
  const std::string legacy = sign("release", "-l");
  // The signature file spans several lines, so this checks that the whole file, not a single line,
  // is handed over.
  ASSERT_NE(prehashed.find("\n"), std::string::npos);
  EXPECT_EQ(verifyMinisign(key, prehashed, data()), "");
  EXPECT_EQ(verifyMinisign(key, legacy, data()), "");
  EXPECT_EQ(verifyMinisign(key, base64(prehashed), data()), "");  // as manifests carry it
  EXPECT_EQ(verifyMinisign(key, prehashed, data() + "x"), "the signature does not match the package");
  EXPECT_EQ(verifyMinisign(key, legacy, "swapped"), "the signature does not match the package");
  EXPECT_EQ(verifyMinisign(key, sign("other"), data()), "the signature was made by another key");

  std::string comment = prehashed;
  // 13 is the length of "hoshido 0.2.0"; editing the trusted comment without re-signing must fail
  // the comment check even though the package bytes still match.
  comment.replace(comment.find("hoshido 0.2.0"), 13, "hoshido 9.9.9");
  EXPECT_EQ(verifyMinisign(key, comment, data()), "the trusted comment's signature does not match");
  EXPECT_EQ(verifyMinisign(key, "garbage", data()), "the signature is malformed");
  std::string trusted;
  EXPECT_EQ(verifyMinisign(key, prehashed, data(), &trusted), "");
  EXPECT_EQ(trusted, "hoshido 0.2.0");
  EXPECT_EQ(verifyMinisign("bm90IGEga2V5", prehashed, data()), "the public key is malformed");
}

// A genuinely signed older package offered under a manifest that claims a
// newer version is no update: the version that counts is the signed one.
TEST(SignedVersion, MustBeTheOfferedOneAndNewerThanTheRunning) {
  // An empty problem means the signed version is accepted.
  struct Case { const char* comment; const char* offered; const char* problem; };
  for (const Case& c : {
           Case{"hoshido 0.2.0 linux-x86_64", "0.2.0", ""},
           Case{"hoshido 0.2.0", "0.2.0", ""},
           Case{"hoshido 0.1.0 linux-x86_64", "9.9.9", "the package is version 0.1.0, not the offered 9.9.9"},
           Case{"hoshido 0.1.0 linux-x86_64", "0.1.0", "the package's version 0.1.0 is not newer than the running 0.1.0"},
           Case{"hoshido 0.0.9 linux-x86_64", "0.0.9", "the package's version 0.0.9 is not newer than the running 0.1.0"},
           Case{"hoshido 0.2.0 darwin-x86_64", "0.2.0", "the package is for darwin-x86_64"},
           Case{"timestamp:1700000000\tfile:package.tar.gz", "0.2.0", "the signature names no version of the program"},
       }) {
    SCOPED_TRACE(c.comment);
    // The running version is 0.1.0 for every case, so only a signed 0.2.0 passes.
    EXPECT_EQ(signedVersionProblem(c.comment, c.offered, "0.1.0"), c.problem);
  }
}
