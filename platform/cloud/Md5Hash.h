#pragma once
// MD5 digests in the form the cloud file store reports them: the Base64 text of the 16 digest bytes.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::cloud {

// The digest library reads its configuration and sets itself up at its first digest (a millisecond or
// two): started early on a thread of its own, that happens while the program starts instead of inside the
// wait for a download's check. Digests made before it is done wait for it.
void PrepareMd5();

std::string Base64Encode(std::span<const unsigned char> bytes);
std::string Md5Base64(std::string_view bytes);
// None when the file cannot be read.
std::optional<std::string> Md5Base64OfFile(const std::filesystem::path& path);

}  // namespace platform::cloud
