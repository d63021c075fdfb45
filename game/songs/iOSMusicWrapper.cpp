/*
 * Turns the picker's messages into one callback: a finished export passes on the export path under
 * the data folder, a cancel passes none. The text messages only reach the log, and the artwork
 * becomes the cover.
 */
#include "game/songs/iOSMusicWrapper.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/songs/CustomSongs.h"
#include "game/songs/SongFiles.h"
#include "game/songs/SongSaveDataManager.h"

using engine::Log;

void iOSMusicWrapper::LoadAudioClip() {
    if (OnAudioClipLoadComplete) OnAudioClipLoadComplete(CustomSongs::MusicLibraryExportPath(engine::Paths::DataDir()));
}

void iOSMusicWrapper::ExtractTitle(const std::string& text) { Log::Info("Title: " + text); }
void iOSMusicWrapper::ExtractArtist(const std::string& text) { Log::Info("Artist: " + text); }
void iOSMusicWrapper::ExtractAlbumTitle(const std::string& text) { Log::Info("Album title: " + text); }
void iOSMusicWrapper::ExtractBPM(const std::string& text) { Log::Info("BPM: " + text); }
void iOSMusicWrapper::ExtractGenre(const std::string& text) { Log::Info("Genre: " + text); }
void iOSMusicWrapper::ExtractLyrics(const std::string& text) { Log::Info("Lyrics: " + text); }
void iOSMusicWrapper::ExtractDuration(const std::string& text) { Log::Info("Duration: " + text); }

void iOSMusicWrapper::ExtractArtwork() {
    const std::string path = engine::Paths::DataDir() + "/songArtwork.png";
    if (!SongFiles::Exists(path)) return;
    if (auto bytes = SongFiles::ReadAll(path)) {
        // A missing, unreadable or undecodable picture leaves the previous cover in place, so
        // HasCover can still answer for an earlier one.
        if (auto image = CoverImage::Decode(*bytes)) Cover = std::move(image);
    }
}

void iOSMusicWrapper::UserDidCancel() {
    Log::Info("User has cancelled the song selection.");
    if (OnAudioClipLoadComplete) OnAudioClipLoadComplete(std::nullopt);
    // Set after the callback has returned, so code running inside the callback still sees the
    // flag's earlier value.
    SongSaveDataManager::IsMusicLibraryExportCancel = true;
}
