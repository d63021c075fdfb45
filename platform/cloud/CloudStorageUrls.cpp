/*
 * Joins the base, the platform's folder and a file name into the address of one object. The folder
 * separators are written as "%2F" because the whole object name is a single path segment there.
 */
#include "platform/cloud/CloudStorageUrls.h"

#include "engine/net/Url.h"

namespace platform::cloud {

std::string CloudStorageSettings::BaseUrl() const { return serviceAddress + "/v0/b/" + bucket + "/o/"; }

std::string CloudStorageUrls::GetJsonFileUrl(std::string_view fileName) const {
    return base_ + "SongData%2F" + std::string(Platform) + "_Datas%2F" + std::string(DataVersion) + "%2F" +
           std::string(fileName);
}

std::string CloudStorageUrls::GetSheetFileUrl(std::string_view relativePath) const {
    return base_ + "SongData%2F" + std::string(Platform) + "_Datas%2F" + std::string(DataVersion) + "%2F" +
           engine::EscapeURL(relativePath);
}

// The query is added after the escaping, or its '?' and '=' would be escaped as well.
std::string CloudStorageUrls::GetAudioOrImageFileUrl(std::string_view relativePath) const {
    return base_ + "SongData%2F" + std::string(Platform) + "_Songs%2F" + engine::EscapeURL(relativePath) +
           std::string(MediaQuery);
}

}  // namespace platform::cloud
