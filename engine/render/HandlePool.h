#pragma once
// Slots for the resources a backend owns. A handle names a slot and its generation; freeing a slot bumps
// the generation, so an old handle to it no longer resolves.
#include <cstdint>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine::render {

template <class H, class T>
class HandlePool {
public:
    H Add(T value) {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[slot];
        s.used = true;
        s.value = std::move(value);
        return H{(static_cast<std::uint32_t>(s.generation) << 16) | (slot + 1)};
    }

    T* Get(H h) {
        Slot* s = Find(h);
        return s ? &s->value : nullptr;
    }
    const T* Get(H h) const { return const_cast<HandlePool*>(this)->Get(h); }
    bool Contains(H h) const { return Get(h) != nullptr; }

    // Frees the slot; false for a stale or empty handle.
    bool Remove(H h) {
        Slot* s = Find(h);
        if (!s) return false;
        s->used = false;
        s->value = T{};
        s->generation = static_cast<std::uint16_t>(s->generation + 1);
        free_.push_back((h.id & 0xffffu) - 1);
        return true;
    }

    template <class F>
    void ForEach(F&& f) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].used)
                f(H{(static_cast<std::uint32_t>(slots_[i].generation) << 16) | static_cast<std::uint32_t>(i + 1)},
                  slots_[i].value);
    }
    std::size_t size() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        T value{};
        std::uint16_t generation = 1;
        bool used = false;
    };
    Slot* Find(H h) {
        std::uint32_t slot = (h.id & 0xffffu);
        if (slot == 0 || slot > slots_.size()) return nullptr;
        Slot& s = slots_[slot - 1];
        if (!s.used || s.generation != (h.id >> 16)) return nullptr;
        return &s;
    }
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine::render
