// A file description comes from the account store's server: reading it must never crash, and a time it
// reads must come back the same through the text the store writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "platform/cloud/HttpCloudStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    using platform::cloud::HttpCloudStorage;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto m = HttpCloudStorage::ParseMetadata(text)) {
        if (m->name.empty()) std::abort();
    }
    if (auto t = HttpCloudStorage::ParseTime(text); t && *t >= 0) {
        if (HttpCloudStorage::ParseTime(HttpCloudStorage::FormatTime(*t)) != *t) std::abort();
    }
    return 0;
}
