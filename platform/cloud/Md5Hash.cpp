/*
 * Computes MD5 digests through OpenSSL's EVP calls and returns them as padded Base64 text. Both
 * hashing functions take a context from NewMd5, feed it bytes and end in Finish. One warm-up
 * digest runs on its own thread, and NewMd5 waits for it before it makes a context. Failure shows
 * as an empty string for bytes in memory and as nullopt for a file.
 */
#include "platform/cloud/Md5Hash.h"

#include <openssl/evp.h>

#include <fstream>
#include <future>
#include <memory>

namespace platform::cloud {
namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

DigestContext StartMd5() {
    DigestContext ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // On a failed init the returned pointer is null and ctx frees the half-made context, so
    // callers only test for null.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return {nullptr, &EVP_MD_CTX_free};
    return ctx;
}

// The static is set up by whichever call comes first, PrepareMd5 or a hash, so the task starts
// once and later callers share its future.
const std::shared_future<void>& Prepared() {
    static const std::shared_future<void> prepared = std::async(std::launch::async, [] { StartMd5(); }).share();
    return prepared;
}

DigestContext NewMd5() {
    Prepared().wait();
    return StartMd5();
}

std::string Finish(EVP_MD_CTX* ctx) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &length) != 1) return {};
    return Base64Encode(std::span(digest, length));
}

}  // namespace

void PrepareMd5() { Prepared(); }

std::string Base64Encode(std::span<const unsigned char> bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over. For "f" (0x66) the indices are 25 and 32, "Zg", and "=="
    // fills the group.
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const unsigned v = (bytes[i] << 16) | (two ? bytes[i + 1] << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += two ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Md5Base64(std::string_view bytes) {
    auto ctx = NewMd5();
    if (!ctx || EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1) return {};
    return Finish(ctx.get());
}

std::optional<std::string> Md5Base64OfFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    auto ctx = NewMd5();
    if (!ctx) return std::nullopt;
    char chunk[64 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short, so gcount gives the bytes to hash.
        if (EVP_DigestUpdate(ctx.get(), chunk, static_cast<std::size_t>(in.gcount())) != 1) return std::nullopt;
    }
    // The loop also ends at a normal end of file; bad() singles out a real read error.
    if (in.bad()) return std::nullopt;
    std::string text = Finish(ctx.get());
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace platform::cloud
