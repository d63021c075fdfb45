/*
 * Pins the exact addresses the builders give for two sample bases, so a change in folders, data
 * version or escaping shows here.
 */
#include "platform/cloud/CloudStorageUrls.h"

#include <gtest/gtest.h>

namespace platform::cloud {
namespace {

TEST(CloudStorageUrls, BuildsTheStoreAddressesFromTheBase) {
    const CloudStorageSettings settings{"https://store.example", "bucket-1"};
    EXPECT_EQ(settings.BaseUrl(), "https://store.example/v0/b/bucket-1/o/");
    const CloudStorageUrls urls(settings);
    EXPECT_EQ(urls.GetJsonFileUrl("SongList.json"),
              "https://store.example/v0/b/bucket-1/o/SongData%2FAndroid_Datas%2F1.0.24%2FSongList.json");
    // The '/', the space and the '@' of the path come out escaped, as %2F, %20 and %40.
    EXPECT_EQ(urls.GetSheetFileUrl("Sheets/Song_Night Drive_Hard@76.csv"),
              "https://store.example/v0/b/bucket-1/o/"
              "SongData%2FAndroid_Datas%2F1.0.24%2FSheets%2FSong_Night%20Drive_Hard%4076.csv");
    // The accented letter is two bytes in UTF-8, C3 and A9, and each is escaped on its own.
    EXPECT_EQ(urls.GetAudioOrImageFileUrl("Music/caf\xC3\xA9.ogg"),
              "https://store.example/v0/b/bucket-1/o/SongData%2FAndroid_Songs%2FMusic%2Fcaf%C3%A9.ogg?alt=media");
}

TEST(CloudStorageUrls, JsonFileNameIsNotEscaped) {
    const CloudStorageUrls urls(std::string("B/"));
    EXPECT_EQ(urls.GetJsonFileUrl("a b.json"), "B/SongData%2FAndroid_Datas%2F1.0.24%2Fa b.json");
}

}  // namespace
}  // namespace platform::cloud
