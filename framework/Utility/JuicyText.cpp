/*
 * Shows text that pops in by growing and fading, and numbers that count up or down to a value.
 * SetTextAnimation and SetNumberAnimation start the Pop and Count routines on the CoroutineManager
 * host, and a handle for either kind lets a new start stop the run before it. Count starts a new
 * pop whenever the whole number changes, so both can run at once. DrawView turns a progress into
 * scale, text alpha and shadow alpha, for Pop and for SetTextLerpView. Awake has to run first for
 * the shadow to take part.
 */
#include "framework/Utility/JuicyText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "framework/Utility/CoroutineManager.h"

namespace ZelkorGames {

namespace {

// The largest whole number not above v, kept inside the int range (eased curves may overshoot).
int FloorToInt(float v, int fallback) {
    // Converting NaN to int is undefined, and both range checks below are false for it, so it is
    // caught here.
    if (std::isnan(v)) return fallback;
    const float f = std::floor(v);
    // 2147483648 is a float exactly, while the largest int is not and would round up to it; hence
    // >= here, but < below, where -2147483648 is still a valid int.
    if (f >= 2147483648.f) return std::numeric_limits<int>::max();
    if (f < -2147483648.f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

// Takes a style as its number or its registered name. Anything else gives nullopt, which leaves
// the current style in Configure in place.
std::optional<EaseStyle> ReadEase(const nlohmann::json& v) {
    constexpr int last = static_cast<int>(EaseStyle::StrongEaseInOut);
    if (v.is_number_integer()) {
        const int i = v.get<int>();
        if (i >= 0 && i <= last) return static_cast<EaseStyle>(i);
        return std::nullopt;
    }
    if (v.is_string()) {
        const engine::reflect::TypeInfo* t = engine::reflect::TypeRegistry::Global().Find<EaseStyle>();
        if (!t || !t->enumInfo()) return std::nullopt;
        if (auto i = t->enumInfo()->ValueOf(v.get<std::string>()); i && *i >= 0 && *i <= last)
            return static_cast<EaseStyle>(*i);
    }
    return std::nullopt;
}

}  // namespace

// Copies the settings but not the shadow, the cached text or the routine handles. The copy finds
// its own components, and with copied handles its OnDestroy would stop the original's routines.
JuicyText::JuicyText(const JuicyText& other)
    : engine::Cloneable<JuicyText>(other),
      scaleTarget(other.scaleTarget),
      initShadowColor(other.initShadowColor),
      startScale(other.startScale),
      animationDuration(other.animationDuration),
      animationEaseType(other.animationEaseType),
      _particleToPlay(other._particleToPlay),
      isChangeOpacity(other.isChangeOpacity),
      numberEaseType(other.numberEaseType) {}

engine::ui::Text* JuicyText::textComponent() {
    if (!_textComponent) _textComponent = GetComponent<engine::ui::Text>();
    return _textComponent.get();
}

void JuicyText::Awake() {
    shadow = GetComponent<engine::ui::Shadow>();
    // Taken before an animation fades the shadow: DrawView computes from this full colour and so
    // does not fade an already faded one.
    if (shadow) initShadowColor = shadow->effectColor();
}

void JuicyText::OnDestroy() {
    // The host outlives this text: a routine left running would draw on a freed object. Hosted routines of one
    // world are stopped by their handle from any of its components.
    for (auto* handle : {&currentTextCoroutine, &currentNumberCoroutune}) {
        if (*handle) StopRoutine(*handle);
        handle->reset();
    }
}

void JuicyText::ClearTextInstant() { SetTextInstant(std::string()); }

void JuicyText::SetTextInstant(const std::string& text) {
    if (engine::ui::Text* t = textComponent()) t->SetText(text);
}

void JuicyText::SetTextColor(engine::Color color) {
    if (engine::ui::Text* t = textComponent()) t->SetColor(color);
}

std::shared_ptr<engine::RoutineHandle> JuicyText::SetTextAnimation(const std::string& text, bool isPlayParticle) {
    return SetTextAnimation(text, startScale, animationDuration, animationEaseType, isPlayParticle);
}

std::shared_ptr<engine::RoutineHandle> JuicyText::SetTextAnimation(const std::string& text, engine::Vector3 start,
                                                                   float duration, EaseStyle ease, bool) {
    CoroutineManager* host = CoroutineManager::Instance();
    if (!host) return nullptr;
    if (currentTextCoroutine) host->StopRoutine(currentTextCoroutine);
    if (_particleToPlay) _particleToPlay->Play();
    currentTextCoroutine = host->StartRoutine(Pop(engine::Ref<JuicyText>(this), text, start, duration, ease));
    return currentTextCoroutine;
}

std::shared_ptr<engine::RoutineHandle> JuicyText::PlayAnimation(engine::Vector3 start, float duration, EaseStyle ease,
                                                                bool) {
    engine::ui::Text* t = textComponent();
    return SetTextAnimation(t ? t->text() : std::string(), start, duration, ease, false);
}

std::shared_ptr<engine::RoutineHandle> JuicyText::SetNumberAnimation(int number, float numberDuration,
                                                                     const std::string& extraTextInFront,
                                                                     const std::string& extraTextInEnd, float delay) {
    CoroutineManager* host = CoroutineManager::Instance();
    if (!host) return nullptr;
    if (currentNumberCoroutune) host->StopRoutine(currentNumberCoroutune);
    currentNumberCoroutune = host->StartRoutine(
        Count(engine::Ref<JuicyText>(this), number, numberDuration, extraTextInFront, extraTextInEnd, delay));
    return currentNumberCoroutune;
}

void JuicyText::SetTextLerpView(float param) { DrawView(param, startScale, animationEaseType); }

engine::Transform* JuicyText::ScaledTransform() const {
    engine::Transform* own = transform();
    if (!own) return nullptr;
    return scaleTarget == ScaleTarget::Parent ? own->parent() : own;
}

void JuicyText::DrawView(float param, engine::Vector3 start, EaseStyle ease) {
    const float e = EaseUtility::EasedLerp(0.f, 1.f, param, ease);
    // Goes from start at e = 0 to scale 1 at e = 1: a start of 0.5 gives 0.75 at e = 0.5, and an
    // overshooting e of 1.2 gives 1.1.
    if (engine::Transform* t = ScaledTransform())
        t->SetLocalScale({start.x + (1.f - start.x) * e, start.y + (1.f - start.y) * e, start.z + (1.f - start.z) * e});
    if (engine::ui::Text* text = textComponent()) {
        engine::Color c = text->color();
        c.a = isChangeOpacity ? e : 1.f;
        text->SetColor(c);
    }
    if (shadow) {
        // The shadow fades linearly with the progress while the text follows the eased value.
        engine::Color c = initShadowColor;
        if (isChangeOpacity) c.a = initShadowColor.a * std::clamp(param, 0.f, 1.f);
        shadow->SetEffectColor(c);
    }
}

// The text is taken by value because the routine outlives the call that started it; a reference
// parameter could dangle after the first wait. A duration of 0 or less skips the loop and its
// division and shows the end state at once.
engine::Routine JuicyText::Pop(engine::Ref<JuicyText> self, std::string text, engine::Vector3 start, float duration,
                               EaseStyle ease) {
    if (engine::ui::Text* t = self->textComponent()) {
        t->SetText(std::move(text));
        engine::Color c = t->color();
        c.a = 0.f;
        t->SetColor(c);
    }
    if (engine::Transform* t = self->ScaledTransform()) t->SetLocalScale(start);
    float p = 0.f;
    while (p < duration) {
        p += engine::Time::deltaTime();
        self->DrawView(p / duration, start, ease);
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    // The loop can end past 1: with a duration of 0.25 and frames of 0.1 it draws 0.4, 0.8 and
    // 1.2. This last call settles on exactly 1.
    self->DrawView(1.f, start, ease);
}

engine::Routine JuicyText::Count(engine::Ref<JuicyText> self, int number, float duration, std::string front,
                                 std::string end, float delay) {
    if (delay != 0.f) {
        co_await engine::WaitForSeconds{delay};
        if (!self) co_return;
    }
    const std::string target = front + std::to_string(number) + end;
    // Without a length there is nothing to count through (and the step would not be a number).
    if (!(duration > 0.f)) {
        self->SetTextAnimation(target, true);
        co_return;
    }
    // Counts from the number now on screen, or from 0 if the text does not parse. t is not used
    // after a wait, when it could be stale.
    engine::ui::Text* t = self->textComponent();
    const int first = t ? engine::reflect::ParseInt(t->text()).value_or(0) : 0;
    int last = first;
    const float step = 1.f / duration;
    float q = 0.f;
    while (!(q > 1.f)) {
        q += step * engine::Time::deltaTime();
        const float v = EaseUtility::EasedLerp(static_cast<float>(first), static_cast<float>(number), q,
                                               self->numberEaseType);
        const int n = FloorToInt(v, last);
        // Starts a pop only when the shown number changes, since a new one each frame would
        // restart the pop before it could grow.
        if (n != last) {
            last = n;
            self->SetTextAnimation(front + std::to_string(n) + end, true);
        }
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    // Flooring or an overshooting ease can leave another number on screen, so the count ends by
    // showing the target itself.
    self->SetTextAnimation(target, true);
}

// A field that is missing keeps its present value, so a partial object changes just what it names.
void JuicyText::Configure(const nlohmann::json& fields) {
    if (auto it = fields.find("scaleTarget"); it != fields.end()) {
        if (it->is_number_integer() && (*it == 0 || *it == 1)) scaleTarget = static_cast<ScaleTarget>(it->get<int>());
        if (it->is_string()) {
            if (*it == "Self") scaleTarget = ScaleTarget::Self;
            if (*it == "Parent") scaleTarget = ScaleTarget::Parent;
        }
    }
    if (auto it = fields.find("startScale"); it != fields.end()) {
        // An array has to give three numbers; an object may name some axes, and the others keep
        // their value.
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number())
            startScale = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        if (it->is_object()) startScale = {it->value("x", startScale.x), it->value("y", startScale.y), it->value("z", startScale.z)};
    }
    if (auto it = fields.find("animationDuration"); it != fields.end() && it->is_number())
        animationDuration = it->get<float>();
    if (auto it = fields.find("isChangeOpacity"); it != fields.end() && it->is_boolean()) isChangeOpacity = it->get<bool>();
    if (auto it = fields.find("animationEaseType"); it != fields.end())
        if (auto e = ReadEase(*it)) animationEaseType = *e;
    if (auto it = fields.find("numberEaseType"); it != fields.end())
        if (auto e = ReadEase(*it)) numberEaseType = *e;
}

}  // namespace ZelkorGames
