/*
 * Gives the account file operations a default that answers Failed, so a store overrides just the
 * ones it supports, and holds the naming rule that ties an object to an account. IsAccountObject
 * builds on AccountFolder, so an id that cannot name a folder reaches no object.
 */
#include "platform/cloud/CloudStorage.h"

namespace platform::cloud {

namespace {
void NoFiles(const StoreDone& done) {
    if (done) done({StoreStatus::Failed, "This store keeps no account files", std::nullopt, {}});
}
}  // namespace

const char* StoreStatusName(StoreStatus status) {
    switch (status) {
        case StoreStatus::Ok: return "Ok";
        case StoreStatus::NotFound: return "NotFound";
        case StoreStatus::Denied: return "Denied";
        case StoreStatus::TooLarge: return "TooLarge";
        case StoreStatus::Failed: return "Failed";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new status is not handled.
    return "Failed";
}

void CloudStorage::GetMetadata(const std::string&, const std::string&, StoreDone done) { NoFiles(done); }

void CloudStorage::Upload(const std::string&, std::vector<std::uint8_t>, std::map<std::string, std::string>,
                          const std::string&, StoreProgress, StoreDone done) {
    NoFiles(done);
}

void CloudStorage::Download(const std::string&, std::int64_t, const std::string&, StoreProgress, StoreDone done) {
    NoFiles(done);
}

void CloudStorage::UpdateMetadata(const std::string&, std::map<std::string, std::string>, const std::string&,
                                  StoreDone done) {
    NoFiles(done);
}

std::optional<std::string> CloudStorage::AccountFolder(const std::string& account) {
    if (account.empty() || account.size() > 128) return std::nullopt;
    for (char c : account) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return std::nullopt;
    }
    // The closing '/' keeps apart ids that begin alike: for "ab" the folder is "save_datas/ab/",
    // so IsAccountObject does not match "save_datas/abc/x".
    return "save_datas/" + account + "/";
}

bool CloudStorage::IsAccountObject(const std::string& objectName, const std::string& account) {
    const auto folder = AccountFolder(account);
    if (!folder || !objectName.starts_with(*folder)) return false;
    const std::string_view rest = std::string_view(objectName).substr(folder->size());
    // One file directly in the folder.
    return !rest.empty() && rest.find('/') == std::string_view::npos && rest != "." && rest != "..";
}

}  // namespace platform::cloud
