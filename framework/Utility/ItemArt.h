#pragma once
// The pictures of the game's items, drawn by code in the house look (neon on night, gradient-shaded shapes
// with a soft glow) into the shared sprite library: every skin item from its own colours and its place in its
// list, and the fixed pictures of coin packs, the treasure box, kind badges and pack tapes.
#include <string>

#include "engine/core/Math.h"

namespace engine::render::ui {
class SpriteLibrary;
}

namespace ItemArt {

enum class SkinKind { Head, Body, Board };

struct SkinLook {
    SkinKind kind = SkinKind::Head;
    engine::Color color = engine::Color::White();
    engine::Color glow = engine::Color::Clear();
    // Heads: a cube model instead of the round one, and the model's width scale.
    bool cube = false;
    float scale = 1.f;
    // The item's place in its list: chooses its emblem or pattern, so two items of one colour still differ.
    int variant = 0;
};

// Draws (or redraws) the picture `name` of a skin item; a name the library already holds for another picture
// (one of its shapes or icons) is left as it is.
void AddSkinPicture(engine::render::ui::SpriteLibrary& library, const std::string& name, const SkinLook& look);

// The fixed pictures: "CoinPack_0" to "CoinPack_3" (a coin to a heap, by amount), "CoinBig", "TreasureBox",
// "TreasureBox_Cracked", "TreasureBox_Open", "Badge_Head", "Badge_Body", "Badge_Board", "Tape_0" to "Tape_2" (easy,
// normal, hard) and "Check". Adding them again changes nothing.
void AddFixedPictures(engine::render::ui::SpriteLibrary& library);

}  // namespace ItemArt
