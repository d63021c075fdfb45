#pragma once
// The cloud save of the player's stored state: a compressed snapshot uploaded as the user's save file, and a
// downloaded one applied before the game starts again from its first scene.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/Utility/SceneSingleton.h"

class CloudSaveAndAuthManager : public ZelkorGames::SceneSingleton<CloudSaveAndAuthManager> {
public:
    using UploadFile = std::function<void(const std::string& remotePath, const std::vector<std::uint8_t>& bytes)>;

    // The signed-in user; the save file lives at "save_datas/" + userId + "/data.zelk".
    std::string userId;
    // Writes a file to the cloud file store; set when the store is wired up.
    UploadFile uploadFile;
    // The push-messaging token of this device, kept for the upload beside the save file ("token.txt"). It is
    // never written to the log.
    std::string FCM_Token;

    static std::string SaveFilePath(const std::string& userId);
    // An id that names exactly one folder: not empty, not "." or "..", no separators or control characters.
    static bool IsUsableUserId(const std::string& id);

    // Snapshot of the stored values, compressed, uploaded as the user's save file.
    void Upload();
    // Decompresses and applies a downloaded save, then loads "Splash" so start-up runs again. Bytes that are
    // not a snapshot are logged and change nothing.
    void DownloadComplete(const std::vector<std::uint8_t>& bytes);
};
