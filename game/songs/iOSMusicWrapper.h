#pragma once
// The receiving end of the iOS music-library picker: the plug-in exports the picked song and its artwork into
// the application's folders and reports by named messages, which land here.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "framework/GameSystem/LifeCycles.h"
#include "game/songs/CoverImage.h"

class iOSMusicWrapper : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    // The exported song's path, or none when the player cancelled.
    static inline std::function<void(std::optional<std::string>)> OnAudioClipLoadComplete;

    std::shared_ptr<engine::audio::AudioClip> iOSMusicClip;
    std::shared_ptr<CoverImage> Cover;
    bool HasCover() const { return Cover != nullptr; }

    void Init() override {}

    // Plug-in messages.
    void LoadAudioClip();
    void ExtractTitle(const std::string& text);
    void ExtractArtist(const std::string& text);
    void ExtractAlbumTitle(const std::string& text);
    void ExtractBPM(const std::string& text);
    void ExtractGenre(const std::string& text);
    void ExtractLyrics(const std::string& text);
    void ExtractDuration(const std::string& text);
    void ExtractArtwork();
    void UserDidCancel();
};
