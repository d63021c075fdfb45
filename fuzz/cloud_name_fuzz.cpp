// Object names arrive escaped inside downloaded catalogue data: unescaping must never crash, escaping must
// round-trip, and a resolved name must never leave the store's folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "platform/cloud/DirectoryCloudStorage.h"

namespace {
// The path is made canonical because the check further down compares paths as text; a temporary
// folder reached through a symbolic link would otherwise look like a different place.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / "tuneway_fuzz_store" / "objects";
        std::filesystem::create_directories(f / "SongData");
        return std::filesystem::weakly_canonical(f);
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    // Text that fails to unescape after escaping counts as a mismatch too.
    if (engine::UnescapeURL(engine::EscapeURL(text)) != text) std::abort();
    // The raw input is now taken as an already escaped name; one that cannot be unescaped is a
    // valid outcome and ends the run.
    auto name = engine::UnescapeURL(text);
    if (!name) return 0;
    static platform::cloud::DirectoryCloudStorage store(platform::cloud::CloudStorageSettings{}, Folder());
    if (auto file = store.ResolveObject(*name)) {
        auto rel = file->lexically_relative(Folder());
        // A sibling folder "other" would give "../other", whose first part is "..".
        if (rel.empty() || *rel.begin() == ".." || rel.is_absolute()) std::abort();
    }
    return 0;
}
