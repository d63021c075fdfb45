/*
 * Packs a byte string into one gzip member and unpacks such a member again, each through a zlib
 * stream that lives for a single call, so calls share no state. Failures come out as GzipError,
 * and once a stream is set up its End call runs before any throw written here.
 */
#include "engine/core/PlayerPrefsCompression.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {

namespace {
constexpr int kGzipWindow = 15 + 16;  // 15-bit window, gzip wrapper only
}

std::vector<std::uint8_t> PlayerPrefsCompression::Gzip(std::string_view data) {
    // Half of UINT_MAX leaves room for deflateBound's slightly larger result, so both sizes fit in
    // zlib's uInt counters.
    if (data.size() > UINT_MAX / 2) throw GzipError("gzip: input too large");
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw GzipError("gzip: deflateInit failed");
    // With deflateBound bytes of room, one deflate call with Z_FINISH can end the stream, so no
    // output loop is needed.
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw GzipError("gzip: deflate failed");
    return out;
}

std::string PlayerPrefsCompression::Gunzip(const std::uint8_t* data, std::size_t size, std::size_t maxSize) {
    // A gzip header takes 10 bytes and the trailer 8, hence 18; the size test comes first so that
    // shorter input is not indexed.
    if (size < 18 || data[0] != 0x1f || data[1] != 0x8b) throw GzipError("not gzip data");
    if (size > UINT_MAX) throw GzipError("gzip data too large");
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) throw GzipError("gzip: inflateInit failed");
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&z);
            if (rc == Z_BUF_ERROR) throw GzipError("gzip data is truncated");
            throw GzipError(std::string("gzip data is damaged") + (z.msg ? std::string(": ") + z.msg : ""));
        }
        const std::size_t produced = sizeof chunk - z.avail_out;
        // Checked before the append, so out never grows past maxSize.
        if (out.size() + produced > maxSize) {
            inflateEnd(&z);
            throw GzipError("gzip data inflates to more than " + std::to_string(maxSize) + " bytes");
        }
        out.append(chunk, produced);
        if (rc == Z_OK && produced == 0 && z.avail_in == 0) {
            inflateEnd(&z);
            throw GzipError("gzip data is truncated");
        }
    }
    const bool trailing = z.avail_in != 0;
    inflateEnd(&z);
    if (trailing) throw GzipError("unexpected bytes after the gzip member");
    return out;
}

}  // namespace engine
