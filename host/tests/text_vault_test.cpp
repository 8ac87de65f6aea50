/*
 * Tests the text vault: the 64-digit hex key parser, the UTF-8 check, and opening a file laid out
 * as a 12-byte nonce, the AES-256-GCM ciphertext and a 16-byte tag. seal builds such files with
 * OpenSSL, so openTextVault can be tried on fresh, altered, truncated and oversized input. The
 * fixture writes each file under a cleared resources folder. Failures are compared with the
 * vault_message constants to show which check rejected the file; the size check comes before the
 * key.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "text_key.hpp"
#include "text_vault.hpp"
#include "scratch_dir.hpp"

using namespace hoshido::host;
namespace message = hoshido::host::vault_message;

namespace {

const std::string kKey = "00112233445566778899aabbccddeeff0123456789ABCDEFfedcba9876543210";

// Seals the way tools/vault/seal.mjs does: nonce ‖ ciphertext ‖ tag.
std::string seal(const std::string& plaintext, const std::string& keyHex = kKey) {
  // Uses the vault's own key parser, so seal and open read the hex digits into the same bytes.
  const TextKey key = *parseTextKey(keyHex);
  unsigned char nonce[12];
  // A fresh random nonce on each call, so two seals of one text differ.
  RAND_bytes(nonce, sizeof nonce);
  std::string out(reinterpret_cast<char*>(nonce), sizeof nonce);
  std::string body(plaintext.size(), '\0');
  unsigned char tag[16];
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int length = 0;
  EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce);
  EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(body.data()), &length,
                    reinterpret_cast<const unsigned char*>(plaintext.data()), static_cast<int>(plaintext.size()));
  // In GCM, Final writes no bytes, but it must run before the tag can be read.
  EVP_EncryptFinal_ex(ctx, nullptr, &length);
  EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag);
  EVP_CIPHER_CTX_free(ctx);
  // An empty text seals to 12 + 0 + 16 = 28 bytes.
  return out + body + std::string(reinterpret_cast<char*>(tag), 16);
}

struct TextVault : ::testing::Test {
  std::filesystem::path dir = scratchDir("hoshido-vault-test");
  // Placed under resources, where loadTextVault looks when given dir as the resource folder.
  std::filesystem::path file = dir / "resources" / "texts.enc";

  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(file.parent_path());
  }
  void write(const std::string& bytes) const { std::ofstream(file, std::ios::binary) << bytes; }
  // The key defaults to kKey, so most tests vary only the file.
  Result open(const std::string& key = kKey) const { return openTextVault(file, key); }
};

// Turns an unexpected success into text showing the value, so a message comparison reveals it.
std::string failure(const Result& r) { return r.isOk() ? "(ok: " + r.value().dump() + ")" : r.message(); }

}  // namespace

TEST(TextKey, HexDigitsOfEitherCaseOnly) {
  std::string lower = kKey, upper = kKey;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  ASSERT_TRUE(parseTextKey(lower));
  // Upper and lower case parse to the same bytes.
  EXPECT_EQ(parseTextKey(lower), parseTextKey(upper));
  EXPECT_EQ((*parseTextKey(lower))[0], 0x00);
  EXPECT_EQ((*parseTextKey(lower))[1], 0x11);
  EXPECT_EQ((*parseTextKey(lower))[31], 0x10);
  std::string wrongDigit = kKey, spaced = kKey, prefixed = kKey;
  wrongDigit[0] = 'g';
  spaced[63] = ' ';
  prefixed.replace(0, 2, "0x");
  // Empty, 63 digits, 65 digits, a non-hex digit, a trailing space and a 0x prefix are all
  // refused.
  for (const std::string& bad : {std::string(), kKey.substr(1), kKey + "0", wrongDigit, spaced, prefixed}) {
    EXPECT_FALSE(parseTextKey(bad)) << bad;
  }
}

TEST(Utf8, AcceptsOnlyWellFormedText) {
  // Includes the four-byte encoding of U+10FFFF, the highest code point.
  for (const char* good : {"", "plain", "鑑定文 ✦ 😀", "\xF4\x8F\xBF\xBF"}) EXPECT_TRUE(isValidUtf8(good)) << good;
  // An invalid byte, two overlong forms, a surrogate, a value above U+10FFFF, a truncated
  // sequence, a stray continuation byte and a five-byte form.
  for (const char* bad : {"\xFF", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE9\x91",
                          "a\x80", "\xF8\x88\x80\x80\x80"}) {
    EXPECT_FALSE(isValidUtf8(bad)) << testing::PrintToString(bad);
  }
}

TEST_F(TextVault, OpensASealedTextWithKeysOfEitherCaseTwice) {
  const std::string text = R"({"interpretation":{"x":"甲は大樹"}})";
  write(seal(text));
  std::string lower = kKey;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  // kKey appears twice to show the same file opens again.
  for (const std::string& key : {kKey, lower, kKey}) {
    const Result r = open(key);
    ASSERT_TRUE(r.isOk()) << failure(r);
    EXPECT_EQ(r.value(), text);
  }
}

TEST_F(TextVault, TextThatIsNotJsonIsReturnedUnchanged) {
  write(seal("  not json ☆\n"));
  // Text that is not JSON comes back as the string it decrypted to, with its spaces and newline
  // intact.
  EXPECT_EQ(open().value(), "  not json ☆\n");
}

TEST_F(TextVault, SizeChecksComeBeforeDecryption) {
  // Up to 12 bytes cannot hold even the nonce, so kBadSize is reported whatever the key.
  for (std::size_t size : {0, 1, 12}) {
    write(std::string(size, 'x'));
    EXPECT_EQ(failure(open()), message::kBadSize) << size;
    EXPECT_EQ(failure(open("not a key")), message::kBadSize) << size;  // size is checked first
  }
  // 13 to 27 bytes are shorter than nonce plus tag, yet they reach decryption and fail as
  // kNotDecrypted, not kBadSize.
  for (std::size_t size = 13; size <= 27; ++size) {
    write(std::string(size, '\x5a'));
    EXPECT_EQ(failure(open()), message::kNotDecrypted) << size;
  }
}

TEST_F(TextVault, AHugeSparseFileIsRefusedBeforeAnyBufferIsSized) {
  write("x");
  // Extending to 1 TiB leaves holes, so the test uses little disk while the vault sees the full
  // size.
  std::filesystem::resize_file(file, std::uintmax_t{1} << 40);  // 1 TiB of holes
  EXPECT_EQ(failure(open()), message::kNotDecrypted);
}

TEST_F(TextVault, EmptyCiphertextWithAValidTagIsTheEmptyText) {
  const std::string sealed = seal("");
  ASSERT_EQ(sealed.size(), 28u);
  write(sealed);
  const Result r = open();
  ASSERT_TRUE(r.isOk()) << failure(r);
  EXPECT_EQ(r.value(), "");
}

TEST_F(TextVault, EveryChangedByteIsRejected) {
  const std::string sealed = seal("鑑定文");  // 12 + 9 + 16 bytes
  for (std::size_t i = 0; i < sealed.size(); ++i) {
    // Flipping the low or high bit of any byte, whether nonce, ciphertext or tag, fails
    // authentication.
    for (unsigned char flip : {0x01, 0x80}) {
      std::string changed = sealed;
      changed[i] = static_cast<char>(changed[i] ^ flip);
      write(changed);
      EXPECT_EQ(failure(open()), message::kNotDecrypted) << "byte " << i;
    }
  }
  // One byte short moves where the tag is read and fails too.
  write(sealed.substr(0, sealed.size() - 1));
  EXPECT_EQ(failure(open()), message::kNotDecrypted);
  write(seal("鑑定文", std::string(64, 'f')));
  EXPECT_EQ(failure(open()), message::kNotDecrypted);  // another key
}

TEST_F(TextVault, BadKeyTextAndNonUtf8Plaintext) {
  write(seal("text"));
  // A non-hex last digit and a 62-digit key both give kBadKey, on a file that opens with the right
  // key.
  EXPECT_EQ(failure(open(kKey.substr(0, 63) + "z")), message::kBadKey);
  EXPECT_EQ(failure(open(kKey.substr(2))), message::kBadKey);
  write(seal("ok \xFF\xFE"));
  // Decryption succeeds, but the plaintext is not UTF-8.
  EXPECT_EQ(failure(open()), message::kNotText);
}

TEST_F(TextVault, UnreadableFilesCarryTheSystemsReason) {
  // The system's reason and errno follow the prefix, in the form "(os error N)".
  EXPECT_EQ(failure(openTextVault(dir / "missing.enc", kKey)),
            std::string(message::kNotRead) + "No such file or directory (os error 2)");
  EXPECT_EQ(failure(openTextVault(dir, kKey)), std::string(message::kNotRead) + "Is a directory (os error 21)");
}

TEST_F(TextVault, TheCommandLooksUnderResourcesInTheResourceFolder) {
  write(seal("{}"));
  // Given the resource folder as a success, it opens resources/texts.enc inside it. An error
  // Result is passed on behind kNotLocated.
  EXPECT_EQ(loadTextVault(Result::ok(dir.string()), kKey).value(), "{}");
  EXPECT_EQ(failure(loadTextVault(Result::error("Permission denied (os error 13)"), kKey)),
            std::string(message::kNotLocated) + "Permission denied (os error 13)");
}

// The vault the build sealed from content/ opens with the key compiled in.
TEST(BuiltTextVault, OpensWithTheBuildKeyToTheTextBundle) {
  // HOSHIDO_BUILT_TEXTS and kTextKey come from the build; the decrypted bundle must parse and hold
  // the three objects.
  const Result r = openTextVault(HOSHIDO_BUILT_TEXTS, kTextKey);
  ASSERT_TRUE(r.isOk()) << failure(r);
  const auto bundle = nlohmann::json::parse(r.value().get<std::string>());
  for (const char* part : {"interpretation", "fortune", "aisho"}) EXPECT_TRUE(bundle[part].is_object()) << part;
}
