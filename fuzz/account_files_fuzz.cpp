// Save-file names come from account ids and reach the store: an account may only ever reach one file
// directly in its own folder, and that file must stay inside the store's folder.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "platform/cloud/DirectoryCloudStorage.h"

namespace {
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / "tuneway_fuzz_saves" / "files";
        std::filesystem::create_directories(f);
        return std::filesystem::weakly_canonical(f);
    }();
    return folder;
}
}  // namespace

// Input: account id, a newline, object name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto split = text.find('\n');
    const std::string account = text.substr(0, split);
    const std::string object = split == std::string::npos ? std::string() : text.substr(split + 1);
    using platform::cloud::CloudStorage;
    if (auto folder = CloudStorage::AccountFolder(account)) {
        for (char c : account)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) std::abort();
        if (*folder != "save_datas/" + account + "/") std::abort();
    }
    if (!CloudStorage::IsAccountObject(object, account)) return 0;
    const std::string rest = object.substr(("save_datas/" + account + "/").size());
    if (rest.empty() || rest.find('/') != std::string::npos) std::abort();
    static platform::cloud::DirectoryCloudStorage store(platform::cloud::CloudStorageSettings{}, Folder());
    if (auto file = store.ResolveObject(object)) {
        auto rel = file->lexically_relative(Folder());
        if (rel.empty() || *rel.begin() == ".." || rel.is_absolute()) std::abort();
    }
    return 0;
}
