#pragma once
#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"

class SimpleSFXPlayer {
public:
    static inline std::function<void(const std::shared_ptr<engine::audio::AudioClip>&)> OnPlaySfx;
};
