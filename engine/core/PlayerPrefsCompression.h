#pragma once
// Gzip for stored-state snapshots: one gzip member (RFC 1952, deflate) each way.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GzipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PlayerPrefsCompression {
public:
    static std::vector<std::uint8_t> Gzip(std::string_view data);
    // Inflates exactly one gzip member. Throws GzipError for bytes that are not gzip, are damaged or cut
    // short, carry bytes after the member, or would inflate to more than maxSize bytes.
    static std::string Gunzip(const std::uint8_t* data, std::size_t size, std::size_t maxSize);
};

}  // namespace engine
