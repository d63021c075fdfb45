#include "meta/services/CloudSaveAndAuthManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using Assets::Plugins::EntityToPlayerPrefs::SnapShotError;

std::string CloudSaveAndAuthManager::SaveFilePath(const std::string& id) { return "save_datas/" + id + "/data.zelk"; }

bool CloudSaveAndAuthManager::IsUsableUserId(const std::string& id) {
    // The id comes from the sign-in service and becomes one folder of the store: it must stay one.
    if (id.empty() || id == "." || id == "..") return false;
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    return true;
}

void CloudSaveAndAuthManager::Upload() {
    if (userId.empty()) {
        engine::Log::Error("[CloudSave] Upload needs a signed-in user");
        return;
    }
    if (!IsUsableUserId(userId)) {
        engine::Log::Error("[CloudSave] The user id cannot name a save folder; nothing uploaded");
        return;
    }
    if (!uploadFile) {
        engine::Log::Error("[CloudSave] No cloud file store to upload to");
        return;
    }
    auto bytes = PlayerPrefsProvider::GetCompressSnapShot(PlayerPrefsProvider::GetSnapShot());
    uploadFile(SaveFilePath(userId), bytes);
}

void CloudSaveAndAuthManager::DownloadComplete(const std::vector<std::uint8_t>& bytes) {
    PlayerPrefsProvider::SnapShotData data;
    try {
        data = PlayerPrefsProvider::DecompressSnapShot(bytes);
    } catch (const SnapShotError& e) {
        engine::Log::Error(std::string("[CloudSave] The downloaded save is not readable: ") + e.what());
        return;
    }
    // Not flushed in between: the first scene starts from the applied values.
    PlayerPrefsProvider::ApplySnapShot(data);
    gameObject()->world().scenes().LoadSceneAsync("Splash");
}
