#pragma once
// Lively text changes on a UI text: a new text pops (starts enlarged and transparent, then settles), and a
// number can be counted to a target with a pop at every change of the shown whole number. The animations run
// on the shared routine host, so they go on while the text's object is inactive; they end when the text is
// destroyed.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "framework/Utility/Ease.h"

namespace ZelkorGames {

class JuicyText : public engine::Cloneable<JuicyText> {
public:
    // Which transform a pop scales.
    enum class ScaleTarget { Self = 0, Parent = 1 };

    JuicyText() = default;
    // A copy keeps the settings; it finds its own text and shadow and runs nothing yet.
    JuicyText(const JuicyText& other);

    ScaleTarget scaleTarget = ScaleTarget::Self;
    engine::Ref<engine::ui::Shadow> shadow;
    engine::Color initShadowColor;
    engine::Vector3 startScale{2.f, 2.f, 2.f};
    float animationDuration = 0.5f;
    EaseStyle animationEaseType = EaseStyle::CubicEaseOut;
    std::shared_ptr<engine::RoutineHandle> currentTextCoroutine;
    std::shared_ptr<engine::RoutineHandle> currentNumberCoroutune;
    // Played at the start of every pop.
    engine::Ref<engine::ParticleSystem> _particleToPlay;
    bool isChangeOpacity = true;
    EaseStyle numberEaseType = EaseStyle::CubicEaseInOut;

    // The text on this object, looked up on first use.
    engine::ui::Text* textComponent();
    bool isHasShadow() const { return static_cast<bool>(shadow); }

    void ClearTextInstant();
    void SetTextInstant(const std::string& text);
    void SetTextColor(engine::Color color);

    // A pop to `text` with this component's own start scale, length and easing. The particle flag is taken and
    // has no effect: the particle effect, when set, plays with every pop. Null when no routine host is left.
    std::shared_ptr<engine::RoutineHandle> SetTextAnimation(const std::string& text, bool isPlayParticle);
    std::shared_ptr<engine::RoutineHandle> SetTextAnimation(const std::string& text, engine::Vector3 startScale,
                                                            float animationDuration, EaseStyle animationEaseType,
                                                            bool isPlayParticle);
    // A pop of the text now shown.
    std::shared_ptr<engine::RoutineHandle> PlayAnimation(engine::Vector3 startScale, float animationDuration,
                                                         EaseStyle animationEaseType, bool isPlayParticle);
    // Counts from the number now shown (0 when the text is not a plain whole number) to `number`, showing
    // extraTextInFront + n + extraTextInEnd. A duration of 0 or less shows the target at once (after the delay).
    std::shared_ptr<engine::RoutineHandle> SetNumberAnimation(int number, float numberDuration,
                                                              const std::string& extraTextInFront,
                                                              const std::string& extraTextInEnd, float delay);
    // The pop view at progress `param` (0 start, 1 settled) with this component's start scale and easing.
    void SetTextLerpView(float param);

    void Awake() override;
    void OnDestroy() override;
    // Editor values: scaleTarget, startScale, animationDuration, animationEaseType, isChangeOpacity,
    // numberEaseType (enums by number or by member name).
    void Configure(const nlohmann::json& fields) override;

private:
    engine::Transform* ScaledTransform() const;
    void DrawView(float param, engine::Vector3 start, EaseStyle ease);

    static engine::Routine Pop(engine::Ref<JuicyText> self, std::string text, engine::Vector3 start, float duration,
                               EaseStyle ease);
    static engine::Routine Count(engine::Ref<JuicyText> self, int number, float duration, std::string front,
                                 std::string end, float delay);

    engine::Ref<engine::ui::Text> _textComponent;
};

}  // namespace ZelkorGames
