// Any bytes handed to the snapshot reader (as a cloud-save download would be) give a snapshot or an error,
// and what it gives writes back to the same text and applies to the store.
// The first byte picks the form: even = gzip bytes as downloaded, odd = the JSON text inside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using Assets::Plugins::EntityToPlayerPrefs::SnapShotError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool text = data[0] & 1;
    PlayerPrefsProvider::SnapShotData snap;
    try {
        snap = text ? PlayerPrefsProvider::SnapShotFromJson(
                          std::string_view(reinterpret_cast<const char*>(data + 1), size - 1))
                    : PlayerPrefsProvider::DecompressSnapShot(data + 1, size - 1);
    } catch (const SnapShotError&) {
        return 0;
    }
    const std::string written = PlayerPrefsProvider::SnapShotToJson(snap);
    if (PlayerPrefsProvider::SnapShotToJson(PlayerPrefsProvider::SnapShotFromJson(written)) != written) std::abort();

    PlayerPrefsProvider::ResetForTesting();
    engine::PlayerPrefs::DeleteAll();
    PlayerPrefsProvider::ApplySnapShot(snap);
    if (PlayerPrefsProvider::SnapShotToJson(PlayerPrefsProvider::GetSnapShot()).size() == 0) std::abort();
    return 0;
}
