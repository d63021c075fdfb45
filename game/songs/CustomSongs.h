#pragma once
// The player's own songs: what the own-song flow of the song catalogue needs of the screens above the game, and
// the flow's steps that need no scene (title, seed, path road from the segments). The flow itself is a part of
// SongSaveDataManager (CustomSongs.cpp).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/sheets/GameSheet.h"

// The audio type a file's extension suggests; decoding tells the type by the content whatever this says.
enum class CustomAudioType { Unknown = 0, MPEG = 1, WAV = 2, OGGVORBIS = 3, AIFF = 4 };

// Filled by the screens at start-up; an empty hook does nothing.
struct CustomSongScreens {
    // The own-song bar's loading and normal views (the normal view also stops the own-song flow).
    std::function<void()> switchToLoadingView;
    std::function<void()> switchToNormalView;
    // The bar's progress (0..1) and title, for a flow started without the bar (a dropped file).
    std::function<void(float progress)> showProgress;
    std::function<void(const std::string& title)> showTitle;
    // The native alert dialog: title, message, positive button and the actions of both answers.
    std::function<void(const std::string& title, const std::string& message, const std::string& positive,
                       std::function<void()> onPositive, std::function<void()> onNegative)>
        showAlertDialog;

    static CustomSongScreens& Current();
    static void Reset();
};

namespace CustomSongs {

// The own song's record id: never the file's path, which would enter the stored state and every cloud save.
inline constexpr const char* kRecordId = "CustomSong";
// What the player is told when a file gives no playable song: the term's translation, else the English text.
inline constexpr const char* kUnplayableTerm = "CustomSong/Unplayable";
inline constexpr const char* kUnplayableText = "This file can't be played. Please choose another song.";

// The file's name (the text after the last "/" or "\") with rich-text markup made plain text.
std::string TitleOfPath(std::string_view path);
// Text that shows as written: a zero-width space after each "<" keeps it from opening a tag.
std::string EscapeRichText(std::string_view text);
// The sheet's seed of a clip name: the sum of its UTF-16 code units, mod 5 (also its environment set).
int SeedOfName(std::string_view clipName);
// The road's start angle at time t: between π and 2π.
float RandomAngle(int seed, float t);

struct RoadsAndTaps {
    std::vector<PathNoteData> pathNotes;
    std::vector<float> tapTimes;
};
// Segment times (ascending) closer than thresholdBeats beats at the tempo form roads; the others are taps.
RoadsAndTaps PathNotesFromSegments(const std::vector<float>& segments, float tempo, float thresholdBeats, int seed);

// Where the music-library export of the device leaves the picked song.
std::string MusicLibraryExportPath(const std::string& persistentDataPath);

}  // namespace CustomSongs
