/*
 * Drives the rider: steering, hearts, skin, road riding, note feedback and the building of its
 * object tree. InitInput starts a coroutine that moves the root, Update runs the visual work, and
 * OnGamePlayUpdate runs the invincibility countdown, the riding state and the taps. Path note hits
 * set pathProgress and hittingPathRoad; UpdateRoadRiding derives the riding state from the first,
 * and steering follows the road while the second is set. Poses are animated through a shared list
 * of tweens, which RunTweens advances and clears of finished entries. Pose, tilt with bounce, and
 * body moves each have their own transform.
 */
#include "game/play/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/audio/AudioSourceComponent.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Screen.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/MathExtensions.h"
#include "game/audio/AudioController.h"
#include "game/play/CameraController.h"
#include "game/play/LevelManager.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteBehaviourBase.h"
#include "game/play/NoteBehaviour_Path.h"
#include "game/play/NoteBehaviour_Tap.h"
#include "game/play/PathRoad.h"
#include "game/play/PlayServices.h"
#include "game/play/RiderAnimation.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongServices.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"

using engine::Vector3;
using ZelkorGames::EaseStyle;
using ZelkorGames::EaseUtility;
using ZelkorGames::GameSystem::ApplicationController;
using ZelkorGames::GameSystem::GamePlayController;

namespace {

// These names have to match the parameters of the controller that RiderAnimation::Controller()
// supplies to the animator.
const std::string kTriggerTap = "Tap";
const std::string kTriggerHit = "Hit";
const std::string kBoolOnPath = "IsOnPath";
// Compared with the current view page's name in InputRoutine, which waits for that page before it
// shows the hint.
constexpr const char* kPlayPage = "Play";
constexpr const char* kMoveTip = "PlayMoveTip";

// Gives the shortest text that reads back as the same float, independent of locale. to_chars
// writes no terminating zero, so the string is built from the range up to r.ptr; 32 characters are
// enough for the shortest form of a float.
std::string FloatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Each angle moved into (-180, 180] relative to the start, so a rotation takes the short way round.
Vector3 ShortestEnd(Vector3 from, Vector3 to) {
    auto wrap = [](float a, float b) {
        // fmod keeps the sign of b - a and leaves a value within (-360, 360), so one correction by
        // a full turn is enough. From 350 to 10: d is -340, becomes 20, and the result is 370, a
        // turn of 20 degrees forwards. The result may lie outside 0 to 360 on purpose, since the
        // tween interpolates plain numbers.
        float d = std::fmod(b - a, 360.f);
        if (d > 180.f) d -= 360.f;
        if (d <= -180.f) d += 360.f;
        return a + d;
    };
    return {wrap(from.x, to.x), wrap(from.y, to.y), wrap(from.z, to.z)};
}

}  // namespace

// A small eased move of one property of a transform: waits `delay`, takes its start value then (unless one is
// given), eases to `to` over `duration` and then sets `end`. Completing it jumps to the end at once.
struct Player::Tween {
    enum class Property { LocalPosition, LocalEuler, LocalScale };
    engine::Ref<engine::Transform> target;
    Property property = Property::LocalPosition;
    // Left empty, the start value is read from the transform when the delay has passed, so it
    // includes whatever moved the target in the meantime.
    std::optional<Vector3> from;
    Vector3 to;
    // Kept apart from `to` because a move may finish in another pose than the one it eases to: the
    // board's spin eases to zero and then takes its resting roll of -20.
    Vector3 end;
    float delay = 0.f;
    float duration = 0.f;
    EaseStyle ease = EaseStyle::Linear;
    // When set, Start replaces `to` with the equivalent angles nearest to the start value. `end`
    // is not changed by this.
    bool shortest = false;
    // Counts from the moment the tween is added, so it includes the delay.
    float elapsed = 0.f;
    bool started = false;
    bool done = false;

    Vector3 Read() const {
        switch (property) {
            case Property::LocalPosition: return target->localPosition();
            case Property::LocalEuler: return target->localEulerAngles();
            case Property::LocalScale: return target->localScale();
        }
        return {};
    }
    void Write(Vector3 v) const {
        switch (property) {
            case Property::LocalPosition: target->SetLocalPosition(v); break;
            case Property::LocalEuler: target->SetLocalEulerAngles(v); break;
            case Property::LocalScale: target->SetLocalScale(v); break;
        }
    }
    // Has to run before the first interpolated write: it fills `from`, which Step dereferences,
    // and the short way round can only be worked out once `from` is known.
    void Start() {
        started = true;
        if (!from) from = Read();
        if (shortest) to = ShortestEnd(*from, to);
    }
    // Advances by dt; true when finished.
    bool Step(float dt) {
        if (done || !target) return true;
        elapsed += dt;
        if (!started) {
            if (elapsed < delay) return false;
            Start();
        }
        // Time past the delay counts towards the move. With a delay of 0.2, a duration of 0.5 and
        // elapsed at 0.3, t is 0.2. A duration of zero gives 1, so the tween ends in its first
        // step after the delay without a division by zero.
        float t = duration > 0.f ? std::clamp((elapsed - delay) / duration, 0.f, 1.f) : 1.f;
        if (t >= 1.f) {
            Complete(true);
            return true;
        }
        Write(EaseUtility::EasedLerp(*from, to, t, ease));
        return false;
    }
    // With runEnd the target takes `end`, otherwise `to`. `done` is set first and checked on
    // entry, so a second completion writes nothing over a pose that a newer tween may have set.
    void Complete(bool runEnd) {
        if (done) return;
        done = true;
        if (!target) return;
        if (runEnd)
            Write(end);
        else
            Write(to);
    }
};

// The constructors and the destructor are defined below Tween because creating, copying and
// destroying the list needs the complete type. Reserving 16 entries spares the list from growing
// in ordinary play.
Player::Player() { tweens_.reserve(16); }
Player::Player(const Player& other) = default;
Player::~Player() = default;

void Player::VisitInjections(engine::Injector& injector) {
    injector.Field(levelManager);
    injector.Field(mainGamePlayData);
    injector.Field(audioController);
    injector.Field(gamePlayController);
}

// Copies the stored choice into the field; SetIsInvincibleWhileEasy later keeps the two in step.
void Player::Init() { isInvincibleWhileEasy = GetIsInvincibleWhileEasy(); }

engine::Transform* Player::transformCache() {
    if (!_transformCache) _transformCache = engine::Ref<engine::Transform>(transform());
    return _transformCache.get();
}

// Worked out on first use and then kept. The width is converted to float before the division, and
// a height of zero or less gives 1.
float Player::screenRatio() {
    if (!_screenRatio) {
        const int h = engine::ui::Screen::height();
        _screenRatio = h > 0 ? static_cast<float>(engine::ui::Screen::width()) / static_cast<float>(h) : 1.f;
    }
    return *_screenRatio;
}

// The injected controller wins; without one, the application's is used. The result may still be
// null, and callers take that as neither paused nor gaming.
GamePlayController* Player::controller() const {
    if (gamePlayController) return gamePlayController;
    auto* app = ApplicationController::Instance;
    return app ? app->gamePlayController() : nullptr;
}

bool Player::Paused() const {
    auto* gpc = controller();
    return gpc && gpc->isPause();
}

float Player::LerpShare(float base, float dt) { return std::clamp(1.f - std::pow(base, dt * 60.f), 0.f, 1.f); }

// ---- Settings ----

void Player::LoadSensitiveSetting() {
    int v = PlayServices::Current().IntSetting("SensitiveInt", 60);
    // A negative stored value was never a real choice: steer as with the medium setting.
    if (v < 0) v = defaultSensitiveInt;
    // Linear through two points: 35 gives the medium sensitivity and 60, the default for a missing
    // setting, gives the high one. A value of 10 lies as far below medium as 60 lies above it.
    _moveSensitivity = moveSensitivity_medium +
                       static_cast<float>(v - 35) * (moveSensitivity_high - moveSensitivity_medium) / 25.f;
    engine::Log::Info("Sensitivity Setting：" + std::to_string(v) + "Value：" + FloatText(_moveSensitivity));
}

// A missing entry counts as on. Only the exact text "true" does so otherwise; any other text,
// "True" included, reads as off.
bool Player::GetIsInvincibleWhileEasy() {
    return engine::PlayerPrefs::GetString(PP_InvincibleWhileEasy, "true") == "true";
}

void Player::SetIsInvincibleWhileEasy(const std::string& value) {
    engine::PlayerPrefs::SetString(PP_InvincibleWhileEasy, value);
    isInvincibleWhileEasy = value == "true";
}

// ---- Skin ----

engine::Color Player::SkinColor(const std::string& itemId) {
    static constexpr engine::Color palette[] = {
        {0.36f, 0.95f, 1.f, 1.f},  {1.f, 0.36f, 0.78f, 1.f},  {1.f, 0.84f, 0.3f, 1.f},  {0.55f, 1.f, 0.45f, 1.f},
        {0.62f, 0.48f, 1.f, 1.f},  {1.f, 0.52f, 0.3f, 1.f},   {0.95f, 0.95f, 1.f, 1.f}, {0.3f, 0.6f, 1.f, 1.f},
    };
    constexpr int n = static_cast<int>(sizeof palette / sizeof palette[0]);
    // The kinds start at different places of the palette, so a default set is not one flat colour.
    int offset = 0;
    // rfind with position 0 can only match at the start, so it acts as a prefix test.
    if (itemId.rfind("BodyPaint", 0) == 0) offset = 3;
    if (itemId.rfind("BoardPaint", 0) == 0) offset = 5;
    std::size_t digits = itemId.size();
    while (digits > 0 && itemId[digits - 1] >= '0' && itemId[digits - 1] <= '9') --digits;
    int index = 0;
    if (digits < itemId.size()) {
        // At most six digits are read, so the index stays below 1000000 and can't overflow.
        // "Head_03" gives 3 and palette entry 3; "BodyPaint_07" gives (7 + 3) % 8 = 2.
        for (std::size_t i = digits; i < itemId.size() && i < digits + 6; ++i) index = index * 10 + (itemId[i] - '0');
    } else {
        // An id without trailing digits gets the sum of its characters, so the same id has the
        // same colour each time. Reading them as unsigned keeps the sum, and with it the palette
        // index, from going negative.
        for (unsigned char c : itemId) index += c;
    }
    return palette[(index + offset) % n];
}

void Player::SetSkin(const std::string& headId, const std::string& bodyId, const std::string& boardId) {
    // The skins' own look when they know the item; else a colour of the id.
    auto paint = [](engine::Ref<engine::MeshRenderer>& r, int kind, const std::string& id, float glow) {
        if (!r) return;
        PlayServices::SkinLook look;
        auto& skinLook = PlayServices::Current().skinLook;
        if (skinLook && skinLook(kind, id, look)) {
            r->color = look.color;
            r->emission = look.glow;
            // Only the head changes shape with its item. An empty mesh name selects the standard
            // head, so a look may give colours and scale alone.
            if (kind == 0) {
                r->mesh = look.mesh.empty() ? "RiderHead" : look.mesh;
                r->transform()->SetLocalScale(look.scale);
            }
            return;
        }
        r->color = SkinColor(id);
        r->emission = r->color * glow;
        // The glow factor is meant for the colour channels; alpha is set back to full after the
        // multiplication.
        r->emission.a = 1.f;
    };
    paint(headRenderer, 0, headId, 0.2f);
    paint(bodyRenderer, 1, bodyId, 0.2f);
    paint(boardRenderer, 2, boardId, 0.45f);
}

void Player::LoadSkin() {
    // The defaults stay in place when no wornSkinSet hook is installed; otherwise the hook
    // receives all three names to fill in.
    std::string head = "Head_00", body = "BodyPaint_00", board = "BoardPaint_00";
    if (auto& worn = PlayServices::Current().wornSkinSet) worn(head, body, board);
    SetSkin(head, body, board);
}

// ---- Invincibility ----

bool Player::isInvincible() const {
    // Three separate reasons, of which one is enough. Only the first runs out by itself, through
    // the countdown in OnGamePlayUpdate.
    return invincibleTimeCounter > 0.f || PlayServices::Current().IsTutorialRunning() || isFirstTime;
}

void Player::SetInvincible() {
    // Sets the full time instead of adding to it, so a repeated call restarts the period and does
    // not lengthen it beyond invincibleTime. Update stops the effect once isInvincible() is false.
    invincibleTimeCounter = invincibleTime;
    if (invincibleVFX) invincibleVFX->Play();
}

// ---- Hearts ----

void Player::SetHeartVisible(bool visible) {
    for (auto& h : heartImages)
        if (h) h->SetEnabled(visible);
}

void Player::ResetHeartView() {
    for (auto& h : heartImages)
        if (h) h->color.a = 1.f;
    // With both counts at 4 the range of lost hearts is empty: the row is shown and its fade
    // scheduled, but no break effect plays.
    SetHeartView(4, 4, false);
}

void Player::SetHeartView(int current, int last, bool instant) {
    // An older fade must stop before the colours are written, or it would go on lowering the alpha
    // of the hearts shown now.
    if (heartFadeRoutine_) StopRoutine(heartFadeRoutine_);
    heartFadeRoutine_.reset();
    for (int i = 0; i < static_cast<int>(heartImages.size()); ++i) {
        auto& h = heartImages[static_cast<std::size_t>(i)];
        if (!h) continue;
        h->color = i < current ? engine::Color::White() : heartEmptyColor;
        // Indices from current up to last - 1 are the hearts just lost. Going from 4 to 3, only
        // index 3 passes, and the effect plays at that heart's position.
        if (i >= current && i < last && !instant && vfxHeartBreak) {
            vfxHeartBreak->transform()->SetPosition(h->transform()->position());
            vfxHeartBreak->Play();
        }
    }
    // The play prepares the hearts while the game's scenery is still hidden: the fade then starts when it shows,
    // or the hearts would stay up for the whole song.
    heartFadePending_ = !(gameObject() && gameObject()->activeInHierarchy());
    if (!heartFadePending_) heartFadeRoutine_ = StartRoutine(HeartFadeRoutine(heartViewAutoFadeTime));
}

engine::Routine Player::HeartFadeRoutine(float wait) {
    co_await engine::WaitForSeconds{wait};
    constexpr float fade = 0.3f;
    // The alphas are taken after the wait, since they are what the fade starts from. Null images
    // get an entry too, which keeps both lists on the same index.
    heartAlphaFrom_.clear();
    for (auto& h : heartImages) heartAlphaFrom_.push_back(h ? h->color.a : 0.f);
    for (float t = 0.f;;) {
        t += engine::Time::deltaTime();
        float u = std::clamp(t / fade, 0.f, 1.f);
        for (std::size_t i = 0; i < heartImages.size(); ++i)
            if (heartImages[i]) heartImages[i]->color.a = heartAlphaFrom_[i] * (1.f - u);
        // The test follows the write, so the last pass has put each alpha at exactly 0 before the
        // loop ends.
        if (u >= 1.f) break;
        co_await engine::NextFrame{};
    }
}

void Player::UpdateHearts() {
    if (!mainGamePlayData) return;
    const int hearts = mainGamePlayData->heartCount;
    if (hearts != heartCountCache) {
        // A gain is passed as instant, a loss is not. The cache is updated only after the call,
        // because the old count is needed to tell which hearts were lost.
        SetHeartView(hearts, heartCountCache, heartCountCache < hearts);
        heartCountCache = hearts;
    }
}

// ---- Steering ----

bool Player::isInputRunning() const { return inputRoutine_ && inputRoutine_->IsRunning(); }

// Puts the rider at the world origin and replaces a running steering routine, so two of them never
// move the rider at once. Steering lasts only while the controller reports gaming, so the game has
// to be in that state when the routine reaches its main loop.
void Player::InitInput() {
    transformCache()->SetPosition(Vector3{});
    if (inputRoutine_) StopRoutine(inputRoutine_);
    inputRoutine_ = StartRoutine(InputRoutine());
    engine::Log::Info("Player input started");
    // The camera follows the rider when the scene has one (a bare test scene may not).
    auto* cam = CameraController::HasInstance() ? CameraController::Instance()
                                                : gameObject()->world().FindObjectOfType<CameraController>(true);
    if (cam) cam->SetFollowTarget(transformCache());
}

// Steers by the finger's movement, not by its place: the target is the current position plus the
// drag since the last call. The result is a goal on the z = 0 plane, which InputRoutine then
// approaches by a share per frame.
Vector3 Player::TouchAnchorControl() {
    Vector3 p = transformCache()->position();
    if (engine::Input::touchCount() == 0) return p;
    const engine::Touch touch = engine::Input::GetTouch(0);
    const engine::Vector2 v = engine::Input::ToViewport(touch.position);
    const Vector3 c{v.x, v.y, 0.f};
    // A new touch is its own anchor and gives a drag of zero, so putting the finger down elsewhere
    // doesn't make the rider jump.
    const Vector3 anchor = touch.phase == engine::TouchPhase::Began ? c : lastMousePos;
    // Updated before the road check, so the anchor keeps following the finger while the road
    // leads. Otherwise the whole drag made on the road would be applied at once on leaving it.
    lastMousePos = c;
    if (hittingPathRoad) {
        Vector3 onRoad = hittingPathRoad->GetCurrentCurvePos();
        onRoad.z = 0.f;
        return onRoad;
    }
    // Viewport x and y both run over the full screen, so x is scaled by width / height to make
    // equal finger distances count equally. At a ratio of 0.5 and a sensitivity of 10, a drag of
    // 0.1 across gives 0.5 units. The clamp keeps the goal within gameSize on both sides of the
    // centre.
    return {std::clamp(p.x + (c.x - anchor.x) * screenRatio() * _moveSensitivity, -gameSize.x, gameSize.x),
            std::clamp(p.y + (c.y - anchor.y) * _moveSensitivity, -gameSize.y, gameSize.y), 0.f};
}

Vector3 Player::MouseControl() {
    const engine::Vector2 v = engine::Input::ToViewport(engine::Input::mousePosition());
    const Vector3 c{v.x, v.y, 0.f};
    // The anchor is set only as button 1 goes down and then stays. The result is therefore the
    // full offset from that point, not a step added to the rider's position as with touch.
    if (engine::Input::GetMouseButtonDown(1)) lastMousePos = c;
    return {std::clamp((c.x - lastMousePos.x) * screenRatio() * _moveSensitivity, -gameSize.x, gameSize.x),
            std::clamp((c.y - lastMousePos.y) * _moveSensitivity, -gameSize.y, gameSize.y), 0.f};
}

Vector3 Player::GetOnPathPos(Vector3 pos) const {
    if (!hittingPathRoad) return pos;
    Vector3 p = hittingPathRoad->GetCurrentCurvePos();
    p.z = 0.f;
    return p;
}

// Maps a disc whose radius is gameSize's magnitude onto a square with half-side gameSize.x,
// keeping the direction. The larger component becomes gameSize.x * len / size. With gameSize.x 3
// and a magnitude of 5, (5, 0) gives (3, 0) and (3, 4) gives (2.25, 3). Positions near the centre
// return zero, which avoids dividing by m.
Vector3 Player::CircleToSquarePos(Vector3 pos) const {
    const float m = std::max(std::fabs(pos.x), std::fabs(pos.y));
    const float size = gameSize.Magnitude();
    if (m < 1e-5f || size < 1e-5f) return {};
    const float len = std::sqrt(pos.x * pos.x + pos.y * pos.y);
    return Vector3{pos.x, pos.y, 0.f} * (gameSize.x / m) * (len / size);
}

engine::Routine Player::InputRoutine() {
    // Resets what belongs to a single run: the hint may close again, and a ride left over from
    // before no longer counts.
    isTutorialClosed = false;
    pathProgress = 0.f;
    StopRidingSound();

    // The hint shows on the play page; a run without screens has no page to wait for.
    while (auto* vc = ZelkorGames::ViewSystem::ViewController::Instance.get()) {
        if (vc->currentViewPage && vc->currentViewPage->name == kPlayPage) {
            if (auto* tip = vc->GetCurrentViewPageElementByName(kMoveTip)) tip->OnShow();
            break;
        }
        co_await engine::NextFrame{};
    }

    auto gaming = [this] {
        auto* gpc = controller();
        return gpc && gpc->isGaming();
    };
    // Each pass goes through up to three phases: finger down, finger up and paused. Each phase
    // repeats its own conditions after every frame, so the end of the game or a pause takes effect
    // in the next frame.
    while (gaming()) {
        bool waited = false;
        // Takes the anchor anew at the start of each pass. A finger that moved during a pause then
        // continues from where it is, without a jump.
        if (engine::Input::touchCount() > 0) {
            const engine::Vector2 v = engine::Input::ToViewport(engine::Input::GetTouch(0).position);
            lastMousePos = {v.x, v.y, 0.f};
        }
        while (gaming() && engine::Input::touchCount() > 0 && !Paused()) {
            const Vector3 target = TouchAnchorControl();
            if (!isTutorialClosed) {
                // The first touch of a run does the one-time work: it hides the hint, starts the
                // riding sound, removes the banner and logs the start. The flag is set first, and
                // later touches skip the block.
                isTutorialClosed = true;
                if (auto* vc = ZelkorGames::ViewSystem::ViewController::Instance.get())
                    if (auto* tip = vc->GetCurrentViewPageElementByName(kMoveTip)) tip->OnLeave();
                // The sound starts here but is heard only on a road: UpdateRoadRiding moves its
                // volume and pitch towards zero when not riding.
                if (pathSfx) pathSfx->Play();
                PlayServices::Call(PlayServices::Current().removeBanner);
                const auto& song = MainGamePlayData::currentSongData;
                SongServices::Current().LogCustomEvent("click_Taptoplay", {{"Song_id", song ? song->id : std::string()}});
            }
            engine::Transform* t = transformCache();
            const Vector3 p = t->position();
            t->SetPosition(p + (target - p) * LerpShare(inputLerp, engine::Time::deltaTime()));
            waited = true;
            co_await engine::NextFrame{};
        }
        while (gaming() && engine::Input::touchCount() == 0 && !Paused()) {
            engine::Transform* t = transformCache();
            const Vector3 p = t->position();
            // Without a finger the rider drifts back to the centre, covering 5 percent of the
            // remaining way per frame at 60 frames a second.
            t->SetPosition(p + (Vector3{} - p) * LerpShare(0.95f, engine::Time::deltaTime()));
            waited = true;
            co_await engine::NextFrame{};
        }
        while (gaming() && Paused()) {
            waited = true;
            co_await engine::NextFrame{};
        }
        // Guarantees at least one suspension per pass. If none of the phases ran, the outer loop
        // would otherwise spin inside a single frame.
        if (!waited) co_await engine::NextFrame{};
    }
}

// ---- Per frame ----

void Player::Start() {
    if (waterWaveRoot && !waterWaveInited) {
        // The waves leave the rider's hierarchy, so that its vertical steering doesn't carry them
        // along; UpdateWaterWave places them instead. The flag keeps this to one time.
        waterWaveRoot->SetParent(transformCache()->parent(), true);
        waterWaveInited = true;
    }
}

void Player::Update() {
    UpdateHearts();
    if (!isInvincible() && invincibleVFX && invincibleVFX->isPlaying()) invincibleVFX->Stop();
    UpdateWaterWave();
    const float dt = engine::Time::deltaTime();
    RunTweens(dt);
    // Lean into the steering: the view rolls against the sideways speed.
    if (viewTransform && dt > 0.f) {
        const float x = transformCache()->position().x;
        const float speed = (x - lastTiltX_) / dt;
        lastTiltX_ = x;
        // The roll opposes the movement and reaches its limit at 10 units a second: moving right
        // at 4 gives a target of -10 degrees, at 12 it stays at -25. LerpShare smooths the way
        // there.
        const float roll = std::clamp(-speed * 2.5f, -25.f, 25.f);
        tilt_ += (roll - tilt_) * LerpShare(0.8f, dt);
        viewTransform->SetLocalEulerAngles({0.f, 0.f, tilt_});
    }
}

void Player::OnGamePlayUpdate() {
    // Counted down here and not in Update, so the time passes only as this method is called.
    if (isInvincible()) invincibleTimeCounter -= engine::Time::deltaTime();
    UpdateRoadRiding(engine::Time::deltaTime());
    UpdateTaps();
}

void Player::OnEnable() {
    // Starts the fade that SetHeartView had to put off while the object was inactive. The flag is
    // cleared first, so enabling again doesn't start another.
    if (!heartFadePending_) return;
    heartFadePending_ = false;
    heartFadeRoutine_ = StartRoutine(HeartFadeRoutine(heartViewAutoFadeTime));
}

void Player::OnDisable() {
    // Without its handle isInputRunning() returns false. OnEnable takes up only a pending heart
    // fade; steering starts again through InitInput.
    inputRoutine_.reset();
    heartFadeRoutine_.reset();
}

float Player::WaveCurve(float t) const { return waterLerpCurve ? waterLerpCurve(t) : t; }

void Player::UpdateWaterWave() {
    if (!waterWaveRoot || !waterWaveRoot->gameObject()->activeInHierarchy()) return;
    const Vector3 rider = transformCache()->position();
    const Vector3 own = waterWaveRoot->position();
    // The waves follow the rider sideways by a factor and keep their own height. This happens
    // every frame, while the scaling below runs only on every fourth.
    waterWaveRoot->SetPosition({rider.x * waterWavePosXMuiltiplier, own.y, rider.z});
    if (engine::Time::frameCount() % 4 != 0) return;
    const float top = waterWaveYRangeTop, bottom = waterWaveYRangeBottom;
    const float range = top - bottom;
    // 0 at the top of the range and 1 at the bottom, so the waves respond as the rider nears the
    // water. With top 2 and bottom -2, a height of -1 gives |(-1 - 2) / 4| = 0.75. Min and max let
    // the limits be given in either order, and an empty range gives 0.
    const float t = range != 0.f ? std::fabs((std::clamp(rider.y, std::min(bottom, top), std::max(bottom, top)) - top) / range) : 0.f;
    const float b = std::clamp(WaveCurve(t), 0.f, 1.f);
    for (auto& w : waterWave) {
        if (!w) continue;
        // Waves at x of zero or more get a negative x scale, which mirrors them against those on
        // the left.
        const float side = w->localPosition().x >= 0.f ? -1.f : 1.f;
        w->SetLocalScale({(waterWaveMin.x + (waterWaveMax.x - waterWaveMin.x) * b) * side,
                          waterWaveMin.y + (waterWaveMax.y - waterWaveMin.y) * b,
                          waterWaveMin.z + (waterWaveMax.z - waterWaveMin.z) * b});
    }
    waterRippleStartSizeMultiplier = t * waterRippleSizeMulti;
    waterDropRateOverTimeMultiplier = t * waterDropEmissionMulti;
}

void Player::StopRidingSound() {
    if (pathSfx) pathSfx->Stop();
}

void Player::UpdateRoadRiding(float dt) {
    // Each path hit sets pathProgress to 0.3, so riding lasts while hits come less than 0.3
    // seconds apart and ends by itself when they stop.
    pathProgress -= dt;
    pathShineCD -= dt;
    const bool riding = pathProgress > 0.f;
    if (heartViewRoot) heartViewRoot->SetLocalPosition(riding ? Vector3::Up() * heartOffset_OnPath : Vector3{});
    const float f = LerpShare(0.9f, dt);
    if (pathSfx) {
        const float pitch = riding ? pathSfxPitch : 0.f, volume = riding ? pathSfxVolume : 0.f;
        pathSfx->SetPitch(pathSfx->pitch() + (pitch - pathSfx->pitch()) * f);
        pathSfx->SetVolume(pathSfx->volume() + (volume - pathSfx->volume()) * f);
    }
    if (skinViewTransform) {
        const Vector3 goal = riding ? viewLocalPos + Vector3::Up() * 0.4f : viewLocalPos;
        const Vector3 lp = skinViewTransform->localPosition();
        skinViewTransform->SetLocalPosition(lp + (goal - lp) * f);
    }
    if (boardViewTransform) {
        const Vector3 goal = riding ? Vector3{0.f, -0.1f, 0.f} : Vector3{};
        const Vector3 lp = boardViewTransform->localPosition();
        boardViewTransform->SetLocalPosition(lp + (goal - lp) * f);
    }
    if (riding && skinViewTransform) {
        const Vector3 w = skinViewTransform->position();
        const float angle = ZelkorGames::GameSystem::Vector2Extension::ToAngle({w.x, w.y}) + 90.f;
        skinViewTransform->SetLocalEulerAngles({0.f, 0.f, angle});
    }
    // Runs on both changes, getting on and getting off. The road angle written above is cleared
    // first, and TweenPath then sets its own start pose.
    if (riding != isOn_Pre) {
        if (skinViewTransform) skinViewTransform->SetLocalEulerAngles({});
        if (animator) animator->SetBool(kBoolOnPath, riding);
        TweenPath();
    }
    // Clearing the road gives control back to the finger, since TouchAnchorControl follows the
    // curve for as long as one is set.
    if (!riding) hittingPathRoad = {};
    isOn_Pre = riding;
}

void Player::UpdateTaps() {
    const int n = engine::Input::touchCount();
    for (int i = 0; i < n; ++i) {
        if (engine::Input::GetTouch(i).phase != engine::TouchPhase::Began) continue;
        auto* app = ApplicationController::Instance;
        // The order of the tests matters: Tap() is called only in the game, and the animation
        // plays only if it reports a hit.
        if (app && app->isInGame() && NoteBehaviour_Tap::Tap()) TweenTap();
        return;  // only the first new touch of a frame is a tap
    }
}

// ---- Note feedback ----

void Player::PlayTapAnimation() {
    if (animator) animator->SetTrigger(kTriggerTap);
}

void Player::PlayHitNoteAni() {
    if (animator) animator->SetTrigger(kTriggerHit);
    if (!boardViewTransform) return;
    // Finishes earlier board moves first, so no older tween goes on writing the same rotation. The
    // new one ends at a roll of -20, the board's resting pose from CreatePlayer.
    CompleteTweens(boardViewTransform.get());
    Tween rot;
    rot.target = boardViewTransform;
    rot.property = Tween::Property::LocalEuler;
    rot.from = Vector3{20.f, 10.f, 180.f};
    rot.to = rot.end = {0.f, 0.f, -20.f};
    rot.duration = 0.33f;
    rot.ease = EaseStyle::CubicEaseOut;
    boardViewTransform->SetLocalEulerAngles(*rot.from);
    AddTween(rot);
}

void Player::PlaySodaVFX(Vector3 pos) {
    if (sodaParticleSystem) {
        sodaParticleSystem->transform()->SetPosition(pos);
        sodaParticleSystem->Play();
    }
    if (audioController && sodaSFX) audioController->PlaySFX(sodaSFX, AudioController::AudioOutput::Sfx);
}

void Player::OnHitShake(NoteBehaviourBase&) {
    if (!viewTransform) return;
    // An unfinished bounce is set to full size before the new one starts, so quick hits don't add
    // up their scales.
    CompleteTweens(viewTransform.get(), false);
    Tween s;
    s.target = viewTransform;
    s.property = Tween::Property::LocalScale;
    s.from = Vector3::One() * 1.25f;
    s.to = s.end = Vector3::One();
    s.duration = 0.2f;
    s.ease = EaseStyle::CubicEaseOut;
    viewTransform->SetLocalScale(*s.from);
    AddTween(s);
}

void Player::OnHitPathNote(NoteBehaviour_Path& note, bool isPerfect) {
    // An end note leaves no riding time, so the next UpdateRoadRiding treats the ride as over; any
    // other note extends it by 0.3 seconds from now.
    pathProgress = note.isEnd ? 0.f : 0.3f;
    hittingPathRoad = note.parentPathRoad;
    PlayServices::Call(PlayServices::Current().vibrationAsPeek);
    if (auto& vfx = isPerfect ? vfxPathSurfing_perfect : vfxPathSurfing_normal) vfx->Play();
    if (note.isEnd) {
        if (audioController && pathHitSfx)
            audioController->TryPlaySFX_LowLatency(pathHitSfx, AudioController::AudioOutput::Sfx);
        if (vfxPathFinal) vfxPathFinal->Play();
        hittingPathRoad = {};
    }
    // The cooldown is set again on every hit, so the shine comes with the first hit after a gap
    // and not with each note of a stream. With a cooldown of 0.5, hits 0.2 seconds apart would
    // shine once.
    if (pathShineCD < 0.f) {
        if (audioController && pathHitSfx)
            audioController->TryPlaySFX_LowLatency(pathHitSfx, AudioController::AudioOutput::Sfx);
        SetPathAddLight(5.f);
        // Zero starts the fade in RunTweens, or starts it over if one is running.
        shineElapsed_ = 0.f;
    }
    pathShineCD = pathShineCDDefault;
    if (levelManager) levelManager->PathGlow(true);
    // Comes last, after isEnd and parentPathRoad have been read from the note.
    note.RecoverSelf();
}

void Player::SetPathAddLight(float value) {
    Global_PathAddLight = value;
    // The property id is looked up once; 0 stands for not looked up yet.
    if (Global_PathAddLightID == 0) Global_PathAddLightID = engine::Shader::PropertyToID("Global_PathAddLight");
    engine::Shader::SetGlobalFloat(Global_PathAddLightID, value);
}

void Player::PlayFinalNoteHitVFX() {
    if (vfxFinalNoteHit) vfxFinalNoteHit->Play();
}

// ---- Tweens ----

void Player::AddTween(Tween tween) { tweens_.push_back(std::move(tween)); }

// Only marks and places the tweens; RunTweens removes them later, so the list doesn't change size
// while it is walked. Tweens still in their delay are completed too. Callers add the replacement
// afterwards, or it would be completed as well.
void Player::CompleteTweens(engine::Transform* target, bool runEnds) {
    for (auto& t : tweens_)
        if (!t.done && t.target.get() == target) {
            if (!t.started && t.from) t.started = true;
            t.Complete(runEnds);
        }
}

void Player::RunTweens(float dt) {
    for (auto& t : tweens_) t.Step(dt);
    // Finished tweens are erased after the loop, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
    // The road shine: 5 to 0 over a second, out-quart.
    if (shineElapsed_ >= 0.f) {
        shineElapsed_ += dt;
        const float u = std::clamp(shineElapsed_ / 1.f, 0.f, 1.f);
        SetPathAddLight(EaseUtility::EasedLerp(5.f, 0.f, u, EaseStyle::QuartEaseOut));
        if (u >= 1.f) {
            SetPathAddLight(0.f);
            shineElapsed_ = -1.f;
        }
    }
}

void Player::TweenTap() {
    if (skinViewTransform) {
        CompleteTweens(skinViewTransform.get());
        const Vector3 startRot{-200.f, -10.f, -140.f}, startPos{-0.2f, -0.3f, 0.2f};
        // The start pose is written at once and held through the delay, so the tap shows
        // immediately. The tweens give no `from`: they read the transform after 0.2 seconds,
        // because UpdateRoadRiding may have shifted the body by then.
        skinViewTransform->SetLocalEulerAngles(startRot);
        skinViewTransform->SetLocalPosition(startPos);
        Tween rot;
        rot.target = skinViewTransform;
        rot.property = Tween::Property::LocalEuler;
        rot.to = rot.end = {};
        rot.delay = 0.2f;
        rot.duration = tapAniDuration;
        rot.ease = EaseStyle::CircleEaseInOut;
        AddTween(rot);
        Tween pos;
        pos.target = skinViewTransform;
        pos.property = Tween::Property::LocalPosition;
        pos.to = pos.end = viewLocalPos;
        pos.delay = 0.2f;
        pos.duration = tapAniDuration;
        pos.ease = EaseStyle::SineEaseOut;
        AddTween(pos);
    }
    BoardSpinLanding(0.5f, EaseStyle::SineEaseOut, EaseStyle::CircleEaseInOut, false);
}

void Player::TweenPath() {
    if (skinViewTransform) {
        CompleteTweens(skinViewTransform.get());
        skinViewTransform->SetLocalEulerAngles({-200.f, -10.f, -140.f});
        skinViewTransform->SetLocalPosition({-0.2f, -0.3f, 0.2f});
        Tween rot;
        rot.target = skinViewTransform;
        rot.property = Tween::Property::LocalEuler;
        rot.to = rot.end = {};
        rot.duration = 0.2f;
        rot.ease = EaseStyle::CubicEaseOut;
        // The path version takes the short way round and has no delay, so the body settles faster
        // than after a tap.
        rot.shortest = true;
        AddTween(rot);
        Tween pos;
        pos.target = skinViewTransform;
        pos.property = Tween::Property::LocalPosition;
        pos.to = pos.end = viewLocalPos;
        pos.duration = 0.2f;
        pos.ease = EaseStyle::CubicEaseOut;
        AddTween(pos);
    }
    BoardSpinLanding(0.4f, EaseStyle::CubicEaseOut, EaseStyle::CubicEaseOut, true);
}

// The board drops in and spins back to its pose. The height move is completed at once by the completion that
// follows it: the board lands at once.
void Player::BoardSpinLanding(float duration, EaseStyle heightEase, EaseStyle spinEase, bool shortest) {
    if (!boardViewTransform) return;
    Tween height;
    height.target = boardViewTransform;
    height.property = Tween::Property::LocalPosition;
    height.from = Vector3{0.f, -0.2f, 0.f};
    height.to = height.end = {};
    height.duration = duration;
    height.ease = heightEase;
    boardViewTransform->SetLocalPosition(*height.from);
    AddTween(height);
    // Must stay between the two AddTween calls: it finishes the height move and any older board
    // moves, but not the spin added below.
    CompleteTweens(boardViewTransform.get());
    Tween rot;
    rot.target = boardViewTransform;
    rot.property = Tween::Property::LocalEuler;
    // With `shortest` the spin is small: y goes from 270 to 360 and z from -650 to -720. Without
    // it both run to plain 0, so z turns by 650 degrees, almost two full turns. Either way the
    // last step sets the resting roll of -20.
    rot.from = Vector3{0.f, 270.f, -650.f};
    rot.to = {};
    rot.end = {0.f, 0.f, -20.f};
    rot.duration = duration;
    rot.ease = spinEase;
    rot.shortest = shortest;
    boardViewTransform->SetLocalEulerAngles(*rot.from);
    AddTween(rot);
}

// ---- The rider's object ----

Player* Player::CreatePlayer(engine::World& world, engine::Transform* parent) {
    // Builds Player > Pose > View > Body, with Head and Board under Body; Hearts, Effects and
    // WaterWave hang directly under the root, so the body's moves and turns don't reach them.
    engine::GameObject* root = world.CreateGameObject("Player", parent);
    auto* player = root->AddComponent<Player>();
    auto child = [&world](const char* name, engine::Transform* under, Vector3 local) {
        engine::GameObject* go = world.CreateGameObject(name, under);
        go->transform()->SetLocalPosition(local);
        return go;
    };
    auto particles = [&](const char* name, engine::Transform* under, engine::Color color) {
        auto* ps = child(name, under, {})->AddComponent<engine::ParticleSystem>();
        ps->startColor = color;
        return engine::Ref<engine::ParticleSystem>(ps);
    };

    // The animator's pose sits over the view, which the hit bounce scales.
    engine::GameObject* poseObject = child("Pose", root->transform(), {});
    // The view takes the steering tilt and the hit bounce, while the body below it takes the
    // riding offset and the tap and path tweens.
    engine::GameObject* view = child("View", poseObject->transform(), {});
    player->viewTransform = engine::Ref<engine::Transform>(view->transform());
    engine::GameObject* body = child("Body", view->transform(), player->viewLocalPos);
    player->skinViewTransform = engine::Ref<engine::Transform>(body->transform());
    auto* bodyMesh = body->AddComponent<engine::MeshRenderer>();
    bodyMesh->mesh = "RiderBody";
    player->bodyRenderer = engine::Ref<engine::MeshRenderer>(bodyMesh);
    engine::GameObject* head = child("Head", body->transform(), {0.f, engine::render::kRiderHeadHeight, 0.f});
    player->headViewTransform = engine::Ref<engine::Transform>(head->transform());
    auto* headMesh = head->AddComponent<engine::MeshRenderer>();
    headMesh->mesh = "RiderHead";
    player->headRenderer = engine::Ref<engine::MeshRenderer>(headMesh);
    // The board is carried at the body's feet, so the figure stands on it through every move and turn.
    engine::GameObject* board = child("Board", body->transform(), {});
    board->transform()->SetLocalEulerAngles({0.f, 0.f, -20.f});
    player->boardViewTransform = engine::Ref<engine::Transform>(board->transform());
    auto* boardMesh = board->AddComponent<engine::MeshRenderer>();
    boardMesh->mesh = "RiderBoard";
    player->boardRenderer = engine::Ref<engine::MeshRenderer>(boardMesh);
    auto* animator = root->AddComponent<engine::ui::Animator>();
    animator->SetController(RiderAnimation::Controller());
    player->animator = engine::Ref<engine::ui::Animator>(animator);
    auto* animation = root->AddComponent<RiderAnimation>();
    animation->animator = player->animator;
    animation->pose = engine::Ref<engine::Transform>(poseObject->transform());

    engine::GameObject* hearts = child("Hearts", root->transform(), {});
    player->heartViewRoot = engine::Ref<engine::Transform>(hearts->transform());
    for (int i = 0; i < MainGamePlayData::heartCountMax; ++i) {
        // Subtracting 1.5 centres a row of four hearts: x is -0.42, -0.14, 0.14 and 0.42.
        auto* h = child("Heart", hearts->transform(), {(static_cast<float>(i) - 1.5f) * 0.28f, 1.05f, 0.f})
                      ->AddComponent<engine::SpriteRenderer>();
        h->sprite = "Heart";
        h->transform()->SetLocalScale({0.24f, 0.24f, 1.f});
        player->heartImages.emplace_back(h);
    }

    engine::GameObject* effects = child("Effects", root->transform(), {});
    player->sodaParticleSystem = particles("SodaVFX", effects->transform(), {1.f, 0.84f, 0.3f, 1.f});
    player->vfxFinalNoteHit = particles("FinalNoteHitVFX", effects->transform(), {0.38f, 0.98f, 1.f, 1.f});
    player->vfxPathSurfing_normal = particles("PathSurfingVFX", effects->transform(), {0.5f, 0.8f, 1.f, 1.f});
    player->vfxPathSurfing_perfect = particles("PathSurfingPerfectVFX", effects->transform(), {0.38f, 0.98f, 1.f, 1.f});
    player->vfxPathFinal = particles("PathFinalVFX", effects->transform(), {1.f, 0.64f, 1.f, 1.f});
    player->invincibleVFX = particles("InvincibleVFX", view->transform(), {1.f, 1.f, 1.f, 0.6f});
    player->vfxHeartBreak = particles("HeartBreakVFX", hearts->transform(), {1.f, 0.3f, 0.4f, 1.f});

    engine::GameObject* waves = child("WaterWave", root->transform(), {0.f, -0.55f, 0.f});
    player->waterWaveRoot = engine::Ref<engine::Transform>(waves->transform());
    // The sign of each wave's local x matters later: UpdateWaterWave uses it to decide which wave
    // is mirrored.
    for (float side : {-1.f, 1.f})
        player->waterWave.emplace_back(child("Wave", waves->transform(), {0.35f * side, 0.f, -0.2f})->transform());
    player->waterRippleParticle = particles("Ripples", waves->transform(), {0.6f, 0.9f, 1.f, 0.7f});
    player->waterDropParticle = particles("Drops", waves->transform(), {0.8f, 0.95f, 1.f, 0.8f});

    auto* sfx = root->AddComponent<engine::audio::AudioSourceComponent>();
    sfx->SetLoop(true);
    // Starts silent and looping; InputRoutine plays it at the first touch and UpdateRoadRiding
    // raises the volume while riding.
    sfx->SetVolume(0.f);
    player->pathSfx = engine::Ref<engine::audio::AudioSourceComponent>(sfx);
    // Has to follow the creation of the three renderers, because SetSkin skips those that are not
    // set.
    player->SetSkin("Head_00", "BodyPaint_00", "BoardPaint_00");
    return player;
}
