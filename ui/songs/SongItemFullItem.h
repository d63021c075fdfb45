#pragma once
// One entry of the full song list and the list's shared context.
#include <functional>
#include <memory>

class RuntimeSongData;

// A song row, or the card that asks the players for their opinion of the list.
enum class SongItemType { Song = 0, Feedback = 1 };

struct SongItemFullItem {
    SongItemType songItemType = SongItemType::Song;
    std::shared_ptr<RuntimeSongData> songData;  // empty for a card
};

struct SongScrollContext {
    int SelectedIndex = -1;
    std::function<void(int)> OnCellClicked;
};
