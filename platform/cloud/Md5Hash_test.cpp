/*
 * Checks the digests against known values, the Base64 padding by itself, and the file hash against
 * the hash of the same bytes in memory.
 */
#include "platform/cloud/Md5Hash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::cloud {
namespace {

TEST(Md5Hash, Base64OfDigestMatchesKnownValues) {
    EXPECT_EQ(Md5Base64(""), "1B2M2Y8AsgTpgAmY7PhCfg==");
    EXPECT_EQ(Md5Base64("abc"), "kAFQmDzST7DWlj99KOF/cg==");
    EXPECT_EQ(Md5Base64("The quick brown fox jumps over the lazy dog"), "nhB9nTcrtoJr2B01QqQZ1g==");
}

TEST(Md5Hash, Base64PadsEveryRemainder) {
    // The lengths leave remainders of 0, 1 and 2 bytes. The last case has the top bit set in both
    // bytes and reaches index 63, the "/".
    const struct {
        std::string_view in, out;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
    for (const auto& c : cases) {
        auto bytes = std::span(reinterpret_cast<const unsigned char*>(c.in.data()), c.in.size());
        EXPECT_EQ(Base64Encode(bytes), c.out) << c.in;
    }
}

TEST(Md5Hash, FileHashEqualsHashOfItsBytesAndMissingFileGivesNone) {
    const auto path = std::filesystem::temp_directory_path() / "tuneway_md5_test.bin";
    // 200 KiB is more than one 64 KiB chunk: the file takes three full reads and one of 8 KiB.
    std::string content(200 * 1024, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_EQ(Md5Base64OfFile(path), Md5Base64(content));
    std::filesystem::remove(path);
    EXPECT_FALSE(Md5Base64OfFile(path));
}

}  // namespace
}  // namespace platform::cloud
