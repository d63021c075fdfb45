// The readers of downloaded catalogue data: the two catalogue lists, the stored badge list, the store's
// object metadata, and the cache file names taken from store paths (which must never leave their folder).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "game/songs/AssetManager.h"
#include "game/songs/SongFiles.h"
#include "game/songs/SongRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto metas = ParseSongMetaDataList(text)) {
        for (const auto& m : *metas)
            for (const auto* path : {&m.imagePath, &m.audioPath}) {
                if (auto name = SongFiles::SafeFileName(*path)) {
                    if (name->empty() || name->find('/') != std::string::npos || *name == "." || *name == "..")
                        std::abort();
                }
            }
    }
    if (auto list = ParseStorageSongList(text)) {
        for (const auto& s : *list)
            if (auto name = SongFiles::SafeFileName(s.sheetPath))
                if (name->find("..") != std::string::npos || name->find('/') != std::string::npos) std::abort();
    }
    ParseSongBadgeList(text);
    StorageMetadataWrapper::Parse(text);
    if (auto name = SongFiles::SafeFileName(text)) {
        if (name->empty() || name->find('/') != std::string::npos || name->find('\\') != std::string::npos ||
            name->find('\0') != std::string::npos || name->find("..") != std::string::npos)
            std::abort();
    }
    return 0;
}
