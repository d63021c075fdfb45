// The lucky draw's stored board, drawn list and unpaid prizes arrive with a cloud-save download: any texts
// there start the draw without a fault, leave between none and three draws, and a draw afterwards gives one
// prize of the ten. Input: the board's text, a newline, the unpaid prizes' text, a newline, the drawn list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/economy/LuckyDrawSystem.h"

using Assets::Plugins::EntityToPlayerPrefs::DateTime;
using Assets::Plugins::EntityToPlayerPrefs::DateTimeKind;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::World* world = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
        return new engine::World();
    }();
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    for (auto& part : parts) {
        const auto cut = in.find('\n');
        part = std::string(in.substr(0, cut));
        in = cut == std::string_view::npos ? std::string_view() : in.substr(cut + 1);
    }
    PlayerPrefsProvider::ResetForTesting();
    engine::PlayerPrefs::DeleteAll();
    PlayerPrefsProvider::SetString("__entity.LuckyDrawSystem.__single.prizeJson", parts[0]);
    PlayerPrefsProvider::SetString("__entity.LuckyDrawSystem.__single.pendingPrizeJson", parts[1]);
    PlayerPrefsProvider::SetString("__entity.LuckyDrawSystem.__single.alreadyDrawPrize", "__li." + parts[2]);
    // A reset far ahead: the stored board stands unless it is unreadable.
    const DateTime later{DateTime::kMaxTicks - 400 * DateTime::kTicksPerDay, DateTimeKind::Utc};
    PlayerPrefsProvider::SetString("__entity.LuckyDrawSystem.__single.lastResetPrizeDate",
                                   "__dt." + std::to_string(later.ToBinary()));

    auto draw = std::make_unique<LuckyDrawSystem>();
    draw->Init();
    for (int i = 0; i < 2; ++i) {  // the reset's steps
        engine::Time::BeginFrame(0.016f);
        world->Tick();
    }
    if (draw->LeftDrawTimes() < 0 || draw->LeftDrawTimes() > LuckyDrawSystem::AvailableMaxDrawTime) std::abort();
    for (int p = 0; p < 10; ++p) {
        draw->IsItemAvailable(static_cast<LuckyDrawSystem::LuckyDrawPrize>(p));
        draw->GetPrizeViewInfo(static_cast<LuckyDrawSystem::LuckyDrawPrize>(p));
    }
    draw->drawTimes = 0;  // free: no advert
    draw->DrawPrize([](std::optional<LuckyDrawSystem::LuckyDrawPrize> prize) {
        if (prize && (static_cast<int>(*prize) < 0 || static_cast<int>(*prize) > 9)) std::abort();
    });
    return 0;
}
