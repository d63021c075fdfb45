/*
 * Lays an endless runway in front of a moving object. Start prepares the pools and the first
 * tiles; Update then adds a tile whenever zPos comes within kLayAhead of the object, and moves it
 * on.
 */
#include "game/play/Move.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/play/PoolManager.h"

void Move::Start() {
    rng_.seed(seed);
    if (PoolManager* pools = PoolManager::Instance.get())
        for (auto& tile : Tiles) pools->CreatePool(tile.get(), 2);
    for (int i = 0; i < starTiles; ++i) LayTile();
}

void Move::LayTile() {
    PoolManager* pools = PoolManager::Instance.get();
    if (!pools) {
        if (!warned_) engine::Log::Warning("Move: no PoolManager in the scene, no tiles are laid");
        warned_ = true;
        return;
    }
    // Both ids start at 0 and match again after each lay, so every call draws unless num was
    // changed in between.
    if (num == prevRand) {
        // A uniform draw among the tiles of another template; with one template there is no other.
        int others = 0, first = 0;
        for (auto& tile : Tiles)
            if (tile) {
                if (!first) first = tile->GetInstanceID();
                if (tile->GetInstanceID() != prevRand) ++others;
            }
        if (!first) {
            if (!warned_) engine::Log::Warning("Move: no tile templates, no tiles are laid");
            warned_ = true;
            return;
        }
        if (others == 0) {
            num = first;
        } else {
            int pick = std::uniform_int_distribution<int>(0, others - 1)(rng_);
            // Only eligible tiles lower pick: with ids 7, 8, 9, prevRand 8 and pick 1, tile 7
            // lowers it to 0 and 9 is taken.
            for (auto& tile : Tiles)
                if (tile && tile->GetInstanceID() != prevRand && pick-- == 0) {
                    num = tile->GetInstanceID();
                    break;
                }
        }
    }
    pools->Reuse(num, {0.f, 0.f, zPos}, engine::Quaternion::Identity());
    zPos += kTileLength;
    prevRand = num;
}

void Move::Update() {
    engine::Transform* t = transform();
    // One tile a frame at most, which keeps up while a frame's travel stays within kTileLength.
    if (zPos < t->position().z + kLayAhead) LayTile();
    t->Translate(forward * (speed * engine::Time::deltaTime()));
}
