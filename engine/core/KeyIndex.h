#pragma once
// An index from texts to positions in the caller's own array of keys: one flat open-addressing table with the
// key's hash beside each position, so a look-up reads one slot run and, as a rule, the one key that matches.
// No allocation per key and nothing that points into the keys, so the caller's array may grow and move.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class KeyIndex {
public:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    // The position of `key` (whose hash is `hash`), or kNone; keyAt(position) gives the key at a position.
    template <class KeyAt>
    std::uint32_t Find(std::string_view key, std::size_t hash, const KeyAt& keyAt) const {
        if (slots_.empty()) return kNone;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.pos == kNone) return kNone;
            if (s.hash == hash && std::string_view(keyAt(s.pos)) == key) return s.pos;
        }
    }

    // For look-ups in a row: starts reading the slot a hash goes to, and tells the position of the first key
    // there with that hash (kNone if none), so that the caller can start reading that key as well.
    void Prefetch(std::size_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
    std::uint32_t FirstWithHash(std::size_t hash) const {
        if (slots_.empty()) return kNone;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask; slots_[i].pos != kNone; i = (i + 1) & mask)
            if (slots_[i].hash == hash) return slots_[i].pos;
        return kNone;
    }

    // Adds a key that is not in the index yet.
    void Insert(std::size_t hash, std::uint32_t pos) {
        if ((count_ + 1) * 2 > slots_.size()) Grow(slots_.empty() ? 16 : slots_.size() * 2);
        Place(hash, pos);
        ++count_;
    }

    // Removes the key at `pos` (whose hash is `hash`).
    void Erase(std::size_t hash, std::uint32_t pos) {
        const std::size_t at = SlotOf(hash, pos);
        if (at == kNoSlot) return;
        // Backward shift: pull later members of the run into the hole so that no search stops early.
        const std::size_t mask = slots_.size() - 1;
        std::size_t hole = at;
        for (std::size_t j = (hole + 1) & mask; slots_[j].pos != kNone; j = (j + 1) & mask) {
            const std::size_t home = slots_[j].hash & mask;
            const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            if (stays) continue;
            slots_[hole] = slots_[j];
            hole = j;
        }
        slots_[hole].pos = kNone;
        --count_;
    }

    // The key at `from` now stands at `to`.
    void Move(std::size_t hash, std::uint32_t from, std::uint32_t to) {
        const std::size_t at = SlotOf(hash, from);
        if (at != kNoSlot) slots_[at].pos = to;
    }

    void Reserve(std::size_t keys) {
        std::size_t want = 16;
        while (want < keys * 2) want *= 2;
        if (want > slots_.size()) Grow(want);
    }
    void Clear() {
        slots_.clear();
        count_ = 0;
    }
    std::size_t size() const { return count_; }

private:
    struct Slot {
        std::size_t hash = 0;
        std::uint32_t pos = kNone;
    };
    static constexpr std::size_t kNoSlot = ~std::size_t{0};

    void Place(std::size_t hash, std::uint32_t pos) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i].pos != kNone) i = (i + 1) & mask;
        slots_[i] = {hash, pos};
    }
    std::size_t SlotOf(std::size_t hash, std::uint32_t pos) const {
        if (slots_.empty()) return kNoSlot;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask; slots_[i].pos != kNone; i = (i + 1) & mask)
            if (slots_[i].pos == pos) return i;
        return kNoSlot;
    }
    void Grow(std::size_t slots) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(slots, Slot{});
        for (const Slot& s : old)
            if (s.pos != kNone) Place(s.hash, s.pos);
    }

    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::size_t count_ = 0;
};

}  // namespace engine
