#include "text_vault.hpp"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "os_error.hpp"

namespace hoshido::host {

namespace {

constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// GCM's own limit on one message; anything longer fails like a bad tag.
constexpr std::uint64_t kMaxCiphertext = (std::uint64_t{1} << 36) + 16;
// Far beyond any real text file; a larger (or sparse) file is refused before
// a buffer is sized from it.
constexpr std::uint64_t kMaxFileSize = std::uint64_t{256} << 20;
constexpr int kTooLarge = -1;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The whole file in one buffer sized from its reported length; errno on
// failure, kTooLarge for a file too large to be ours.
int readWhole(const std::filesystem::path& file, std::string& out) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  if (static_cast<std::uint64_t>(info.st_size) > kMaxFileSize) {
    ::close(fd);
    return kTooLarge;
  }
  out.assign(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return error;
    }
    if (n == 0) break;  // shrank while we read: keep what is there
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  ::close(fd);
  return 0;
}

// Decrypts `sealed` = ciphertext ‖ tag in place; on success `sealed` holds the
// plaintext. On failure the buffer is wiped so no unverified byte escapes.
bool openSealed(const TextKey& key, const std::uint8_t* nonce, std::string& sealed) {
  if (sealed.size() < kTagSize || sealed.size() - kTagSize > kMaxCiphertext) return false;
  const std::size_t length = sealed.size() - kTagSize;
  auto* data = reinterpret_cast<std::uint8_t*>(sealed.data());
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, data + length) == 1;
  // EVP takes int lengths: feed the ciphertext in chunks, in place.
  for (std::size_t done = 0; ok && done < length;) {
    const int chunk = static_cast<int>(std::min<std::size_t>(length - done, 1 << 30));
    int produced = 0;
    ok = EVP_DecryptUpdate(ctx.get(), data + done, &produced, data + done, chunk) == 1 && produced == chunk;
    done += static_cast<std::size_t>(chunk);
  }
  int finalLength = 0;
  ok = ok && EVP_DecryptFinal_ex(ctx.get(), data + length, &finalLength) == 1;  // verifies the tag
  if (!ok) {
    OPENSSL_cleanse(sealed.data(), sealed.size());
    return false;
  }
  sealed.resize(length);
  return true;
}

}  // namespace

std::optional<TextKey> parseTextKey(std::string_view hex) {
  if (hex.size() != 2 * TextKey{}.size()) return std::nullopt;
  TextKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) {
    const int high = hexDigit(hex[2 * i]);
    const int low = hexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    key[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return key;
}

bool isValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int extra;
    std::uint32_t cp;
    std::uint32_t min;
    if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07, min = 0x10000;
    else return false;
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = cp << 6 | (p[i] & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
  }
  return true;
}

Result openTextVault(const std::filesystem::path& file, std::string_view keyHex) {
  using namespace vault_message;
  std::string buffer;
  if (const int error = readWhole(file, buffer); error == kTooLarge) {
    return Result::error(std::string(kNotDecrypted));
  } else if (error != 0) {
    return Result::error(std::string(kNotRead) + osErrorText(error));
  }
  if (buffer.size() <= kNonceSize) return Result::error(std::string(kBadSize));
  auto key = parseTextKey(keyHex);
  if (!key) return Result::error(std::string(kBadKey));

  std::uint8_t nonce[kNonceSize];
  std::copy_n(reinterpret_cast<const std::uint8_t*>(buffer.data()), kNonceSize, nonce);
  buffer.erase(0, kNonceSize);
  const bool opened = openSealed(*key, nonce, buffer);
  OPENSSL_cleanse(key->data(), key->size());
  if (!opened) return Result::error(std::string(kNotDecrypted));
  if (!isValidUtf8(buffer)) {
    OPENSSL_cleanse(buffer.data(), buffer.size());
    return Result::error(std::string(kNotText));
  }
  return Result::ok(std::move(buffer));
}

Result loadTextVault(const Result& resourceDir, std::string_view keyHex) {
  if (!resourceDir.isOk()) return Result::error(std::string(vault_message::kNotLocated) + resourceDir.message());
  const std::filesystem::path dir = resourceDir.value().get<std::string>();
  return openTextVault(dir / kTextVaultPath, keyHex);
}

}  // namespace hoshido::host
