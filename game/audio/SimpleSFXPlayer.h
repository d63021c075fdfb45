#pragma once
// Sounds for a UI control: a clip per kind of UI event (shown, hidden, pointer enter and exit, press, release,
// scroll), handed to whatever sound output registered itself in OnPlaySfx.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

enum class PlayTiming : int {
    WhenShown = 0,
    WhenHidden = 1,
    OnHoverEnter = 2,
    OnHoverExit = 3,
    OnClickUp = 4,
    OnClickDown = 5,
    OnScroll = 6,
    DontPlay = 7,
};

struct PlayerModule {
    PlayTiming playTiming = PlayTiming::DontPlay;
    std::shared_ptr<engine::audio::AudioClip> clip;
};

class SimpleSFXPlayer : public engine::Cloneable<SimpleSFXPlayer>,
                        public engine::ui::IPointerEnterHandler,
                        public engine::ui::IPointerExitHandler,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler {
public:
    using Clip = std::shared_ptr<engine::audio::AudioClip>;

    bool m_Interactable = true;
    bool m_GroupsAllowInteraction = true;
    std::vector<engine::ui::CanvasGroup*> m_CanvasGroupCache;
    engine::ui::Selectable* m_SelectableCache = nullptr;
    const PlayerModule* _currentPlayerModule = nullptr;
    bool playOnAwake = false;
    std::vector<PlayerModule> playerModules;

    // The one sound output every player hands its clips to; the game's audio output sets it.
    static inline std::function<void(const Clip&)> OnPlaySfx;

    SimpleSFXPlayer() = default;
    SimpleSFXPlayer(const SimpleSFXPlayer& o)
        : engine::Cloneable<SimpleSFXPlayer>(o),
          m_Interactable(o.m_Interactable),
          playOnAwake(o.playOnAwake),
          playerModules(o.playerModules) {}

    // Gives every button and toggle under root (inactive ones too) that has no player yet one that plays
    // `clip` when it is pressed.
    static void AddPressSound(engine::GameObject& root, const Clip& clip);

    virtual bool IsInteractable() const;
    void Play();
    void OnCanvasGroupChanged();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(const engine::ui::PointerEventData&) override { Choose(PlayTiming::OnHoverEnter); }
    void OnPointerExit(const engine::ui::PointerEventData&) override { Choose(PlayTiming::OnHoverExit); }
    void OnPointerDown(const engine::ui::PointerEventData&) override { Choose(PlayTiming::OnClickDown); }
    void OnPointerUp(const engine::ui::PointerEventData&) override { Choose(PlayTiming::OnClickUp); }
    void OnScroll(const engine::ui::PointerEventData&) { Choose(PlayTiming::OnScroll); }

private:
    void Choose(PlayTiming timing);
};
