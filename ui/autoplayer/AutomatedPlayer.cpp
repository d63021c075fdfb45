#include "ui/autoplayer/AutomatedPlayer.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "ui/common/PressableButtons.h"

namespace {

// Which of several matching buttons a player takes: any, the first of a row, the first of a column.
enum class Pick { Any, Leftmost, Topmost };

struct Answer {
    const char* element;  // the page element that holds the button
    const char* path;     // the button's name path inside it (a trailing "/" takes every button under it)
    Pick pick = Pick::Any;
};

// In the order a player answers them: what stands over the rest first.
const Answer kAnswers[] = {
    {"UserLevelUp", "ClickTip"},
    {"MessageBox", "Card/BtnHorizon/", Pick::Leftmost},
    {"MessageBox", "Card/BtnVertical/", Pick::Topmost},
    {"FirstGift", "Panel/Claim"},
    {"RewardPanel", "TipExitTap"},
    {"ContinuePanel", "Card/Continue"},
    {"TimeSodaPanel", "Card/No"},
    {"AdGachaPanel", "Panel/Close"},
    {"LuckyDrawPanel", "Back"},
    {"ResultPanel", "Buttons/Leave"},
};
const Answer kNextSong{"SongListFull", "Unlocked/Play", Pick::Topmost};

bool Matches(const std::string& name, const Answer& a) {
    const std::string element = a.element;
    if (name.compare(0, element.size(), element) != 0) return false;
    const std::string path = std::string("/") + a.path;
    if (path.back() == '/') return name.find(path) != std::string::npos;
    return name.size() >= path.size() && name.compare(name.size() - path.size(), path.size(), path) == 0;
}

struct Candidate {
    engine::ui::Selectable* button = nullptr;
    std::string name;
    engine::Vector2 at;
};

bool Clickable(engine::ui::Selectable& s) {
    return dynamic_cast<engine::ui::IPointerClickHandler*>(&s) && s.gameObject()->activeInHierarchy() && s.IsInteractable();
}

std::optional<Candidate> Choose(engine::World& world, bool startsSongs) {
    if (!engine::ui::EventSystem::current()) return std::nullopt;
    std::vector<Candidate> shown;
    for (auto* s : world.FindObjectsOfType<engine::ui::Selectable>())
        if (Clickable(*s)) shown.push_back({s, screen_buttons::NameOf(*s), {}});
    auto answer = [&](const Answer& a) -> std::optional<Candidate> {
        std::optional<Candidate> best;
        for (auto& c : shown) {
            if (!Matches(c.name, a)) continue;
            auto at = screen_buttons::PressPoint(*c.button);
            if (!at) continue;
            c.at = *at;
            const bool better = !best || (a.pick == Pick::Leftmost && c.at.x < best->at.x) ||
                                (a.pick == Pick::Topmost && c.at.y > best->at.y);
            if (better) best = c;
            if (a.pick == Pick::Any) break;
        }
        return best;
    };
    for (const Answer& a : kAnswers)
        if (auto c = answer(a)) return c;
    if (startsSongs) return answer(kNextSong);
    return std::nullopt;
}

}  // namespace

AutomatedPlayer::AutomatedPlayer(engine::World& world, engine::IInputSource* play, Settings settings)
    : world_(world), play_(play), settings_(settings) {}

void AutomatedPlayer::Poll(std::int64_t frame, std::vector<engine::PointerEvent>& out, std::vector<engine::KeyEvent>& keys) {
    if (play_) play_->Poll(frame, out, keys);
    const float dt = engine::Time::unscaledDeltaTime();
    // A press is a tap: down in one frame, up at the same place in the next.
    if (holding_) {
        out.push_back({kFinger, engine::PointerPhase::Up, holdAt_});
        holding_ = false;
        cooldown_ = 0.3f;
        return;
    }
    if (cooldown_ > 0.f) {
        cooldown_ -= dt;
        return;
    }
    // A few looks a second: a person takes in a screen before pressing anyway.
    sinceLook_ += dt;
    wantedFor_ += dt;
    if (sinceLook_ < 0.1f) return;
    sinceLook_ = 0.f;
    auto choice = Choose(world_, settings_.startsSongs);
    if (!choice) {
        wanted_.reset();
        return;
    }
    // The same button must stand pressable for the player's patience: one that is still sliding in moves on.
    engine::GameObject* target = choice->button->gameObject();
    if (target != wanted_.get()) {
        wanted_ = engine::Ref<engine::GameObject>(target);
        wantedFor_ = 0.f;
        return;
    }
    if (wantedFor_ < settings_.patience) return;
    wanted_.reset();
    holding_ = true;
    holdAt_ = choice->at;
    lastPressed_ = choice->name;
    engine::Log::Info("[AutomatedPlayer] Press " + choice->name);
    out.push_back({kFinger, engine::PointerPhase::Down, holdAt_});
}
