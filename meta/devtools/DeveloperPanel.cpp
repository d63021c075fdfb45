/*
 * Builds the panel's windows anew each frame and turns pointer events into ImGui input. The Feed
 * methods queue button changes and decide who owns a press; Frame replays the queue into ImGui,
 * builds the options window and one window per open test scene, then runs the actions of the
 * buttons pressed. The window rectangles recorded while building decide whether the next press
 * belongs to the panel, so that answer always comes from the last built frame. Calls into ImGui
 * outside the building methods first switch to the panel's own context.
 */
#include "meta/devtools/DeveloperPanel.h"
#if defined(TUNEWAY_DEVELOPER)

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <exception>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ImGuiContextScope.h"
#include "engine/render/ui/TextEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "meta/devtools/AudioOutputTester.h"
#include "meta/devtools/DeveloperOptions.h"
#include "meta/devtools/DeveloperTestScenes.h"

namespace {

constexpr float kFontSize = 16.f;
constexpr const char* kScenesHeader = "Test scenes";

// Reads the item submitted last, so it must be called directly after the widget it measures.
DeveloperPanel::Rect LastItem() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

ImVec4 ToImGui(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

// Null when the root, the child or the component is missing, so callers test one pointer instead
// of three.
template <class T>
T* ChildComponent(engine::GameObject* root, const char* child) {
    engine::Transform* t = root ? root->transform()->Find(child) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

DeveloperPanel::DeveloperPanel() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the panel is written to the working folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6.f;
    style.FrameRounding = 4.f;
    style.Colors[ImGuiCol_WindowBg].w = 0.8f;
    const std::string font = engine::render::ui::FontFiles().regular;
    std::error_code ec;
    // With the error code, is_regular_file answers false for an unreadable path instead of
    // throwing. A missing file or a failed load both end at ImGui's built-in font.
    if (!std::filesystem::is_regular_file(font, ec) || !io.Fonts->AddFontFromFileTTF(font.c_str(), kFontSize))
        io.Fonts->AddFontDefault();
    ImGui::SetCurrentContext(previous);
}

DeveloperPanel::~DeveloperPanel() { ImGui::DestroyContext(context_); }

void DeveloperPanel::SetOpen(bool open) {
    if (open == open_) return;
    open_ = open;
    if (open_) return;
    // A press held while the panel closes ends there; the game never saw it.
    engine::render::ImGuiContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    for (bool& down : io.MouseDown) down = false;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    // Else the pressed button would fire on the first frame after reopening.
    ImGui::ClearActiveID();
    heldButtons_ = 0;
    // Changes still queued would otherwise be replayed into the first frames after reopening.
    changes_.clear();
    pointerMoved_ = false;
    // With no rectangles left, Covers answers false until the reopened panel has built a frame.
    windows_.clear();
    items_.clear();
}

bool DeveloperPanel::Covers(float x, float y) const {
    // The right and bottom edges are outside: a window at x 8 with width 280 covers 8 up to, but
    // not including, 288.
    return std::any_of(windows_.begin(), windows_.end(), [x, y](const Rect& r) {
        return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
    });
}

bool DeveloperPanel::FeedPointerMove(float x, float y) {
    if (!open_) return false;
    // The position is stored even when the game keeps the event, because hovering needs it.
    pointerX_ = x;
    pointerY_ = y;
    pointerMoved_ = true;
    return HoldsPointer();
}

bool DeveloperPanel::FeedPointerButton(int button, bool down, float x, float y) {
    // ImGui has five mouse buttons, 0 to 4. The check also keeps the index within io.MouseDown and
    // the shift below within the mask.
    if (!open_ || button < 0 || button >= 5) return false;
    const unsigned bit = 1u << button;
    pointerX_ = x;
    pointerY_ = y;
    pointerMoved_ = true;
    if (down) {
        // While one button is held on the panel, a second one pressed outside its windows is taken
        // as well.
        if (!Covers(x, y) && !HoldsPointer()) return false;
        // A repeated press is taken but not queued, so it cannot cost an extra frame or a second
        // click.
        if (heldButtons_ & bit) return true;
        heldButtons_ |= bit;
    } else {
        // The press began outside the panel, so its release stays with the game even over a
        // window.
        if (!(heldButtons_ & bit)) return false;
        heldButtons_ &= ~bit;
    }
    changes_.push_back({button, down, x, y});
    return true;
}

bool DeveloperPanel::FeedWheel(float x, float y, float amount) {
    if (!open_ || !(Covers(x, y) || HoldsPointer())) return false;
    engine::render::ImGuiContextScope scope(context_);
    // Added rather than set, because several wheel events may arrive between frames: two of 1
    // scroll by 2. ImGui clears the sum when its frame ends.
    ImGui::GetIO().MouseWheel += amount;
    return true;
}

// Queues a release far off the screen for each held button, so ImGui sees it off the pressed item
// and reports no click. The hold ends at once, though the releases reach ImGui only with the next
// frames.
void DeveloperPanel::CancelPointer() {
    for (int b = 0; b < 5; ++b)
        if (heldButtons_ & (1u << b)) changes_.push_back({b, false, -FLT_MAX, -FLT_MAX});
    heldButtons_ = 0;
}

std::optional<DeveloperPanel::Rect> DeveloperPanel::ItemRect(const std::string& label) const {
    auto it = items_.find(label);
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

// Only queues the action; Frame runs it once building is over. The rectangle is stored under the
// full label, including any "##" suffix, and a later button with the same label replaces it.
void DeveloperPanel::Button(const char* label, std::function<void()> action) {
    if (ImGui::Button(label, ImVec2(-FLT_MIN, 0.f))) pressed_.push_back(std::move(action));
    items_[label] = LastItem();
}

ImDrawData* DeveloperPanel::Frame(engine::World& world, float width, float height, float scale, float dt) {
    if (!open_) return nullptr;
    engine::render::ImGuiContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    // A minimised window may report a size of 0, so each side is kept at 1 or more.
    io.DisplaySize = ImVec2(std::max(width, 1.f), std::max(height, 1.f));
    io.DisplayFramebufferScale = ImVec2(scale > 0.f ? scale : 1.f, scale > 0.f ? scale : 1.f);
    // ImGui asserts on a time step that is not positive after its first frame.
    io.DeltaTime = dt > 0.f ? dt : 1.f / 60.f;
    // Larger windows get larger type, as the game's UI scales with the height.
    io.FontGlobalScale = std::clamp(height / 960.f, 1.f, 2.f);
    // The GL renderer builds the font atlas when it makes the font texture; without one (tests) build it here.
    if (!io.Fonts->IsBuilt()) io.Fonts->Build();
    // The pointer's changes in order, one per button this frame, each where it happened.
    unsigned changed = 0;
    // Stops at the first button that already changed this frame, which keeps the queue's order.
    // With press 0, press 1, release 0 waiting, this frame takes the two presses and the next one
    // the release.
    while (!changes_.empty() && !(changed & (1u << changes_.front().button))) {
        const ButtonChange c = changes_.front();
        changes_.pop_front();
        io.MouseDown[c.button] = c.down;
        io.MousePos = ImVec2(c.x, c.y);
        changed |= 1u << c.button;
    }
    // A plain move waits until no button change is left, or it would shift a press or release away
    // from where it happened.
    if (changes_.empty() && !changed && pointerMoved_) {
        io.MousePos = ImVec2(pointerX_, pointerY_);
        pointerMoved_ = false;
    }

    ImGui::NewFrame();
    // Rebuilt from nothing, so closed scenes and collapsed sections leave no stale rectangles
    // behind.
    windows_.clear();
    items_.clear();
    BuildOptions(world);
    // The index serves as the slot, so a scene's starting place does not depend on which others
    // are open.
    for (std::size_t i = 0; i < DeveloperTestScenes::Names().size(); ++i)
        BuildTestScene(world, DeveloperTestScenes::Names()[i], static_cast<int>(i));
    ImGui::Render();

    // The list is emptied before anything runs. Running after Render also means that opening or
    // closing a scene cannot change the world while the windows are being built from it.
    std::vector<std::function<void()>> pressed;
    pressed.swap(pressed_);
    for (auto& action : pressed) {
        // Caught one by one, so a failing action neither stops the others nor reaches the game's
        // loop.
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Developer panel: ") + e.what());
        } catch (...) {
            engine::Log::Error("Developer panel: an entry failed");
        }
    }
    // Still the frame built above: a scene opened by one of these actions gets its window in the
    // next frame.
    return ImGui::GetDrawData();
}

void DeveloperPanel::BuildOptions(engine::World& world) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(8.f, 8.f), ImGuiCond_FirstUseEver);
    // Leaves a margin of 8 on each side of a small display: at a width of 200 the window gets 184.
    // Applied on first use only, so later resizing by hand is kept.
    ImGui::SetNextWindowSize(ImVec2(std::min(280.f, display.x - 16.f), std::min(800.f, display.y - 16.f)),
                             ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Developer options")) {
        // Categories appear in the order in which Entries() first names them.
        std::vector<std::string> categories;
        for (const auto& e : DeveloperOptions::Entries())
            if (std::find(categories.begin(), categories.end(), e.category) == categories.end())
                categories.emplace_back(e.category);
        for (const std::string& category : categories) {
            if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            ImGui::PushID(category.c_str());
            // The queued action holds its own copy of the name, as it runs after this loop has
            // ended.
            for (const auto& e : DeveloperOptions::Entries())
                if (category == e.category)
                    Button(e.name, [name = std::string(e.name)] { DeveloperOptions::Current().Run(name); });
            ImGui::PopID();
        }
        if (ImGui::CollapsingHeader(kScenesHeader, ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::PushID(kScenesHeader);
            for (const std::string& name : DeveloperTestScenes::Names())
                Button(name.c_str(), [&world, name] { DeveloperTestScenes::Open(world, name); });
            ImGui::PopID();
        }
    }
    // Recorded outside the if, since a collapsed window still shows a title bar that must take the
    // pointer. ImGui wants End even when Begin returned false.
    windows_.push_back({ImGui::GetWindowPos().x, ImGui::GetWindowPos().y, ImGui::GetWindowSize().x, ImGui::GetWindowSize().y});
    ImGui::End();
}

void DeveloperPanel::BuildTestScene(engine::World& world, const std::string& name, int slot) {
    // No root means that the scene is not open, and so it gets no window.
    engine::GameObject* root = DeveloperTestScenes::Root(world, name);
    if (!root) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Beside the options, one below the other, so that both scenes can be open at once.
    ImGui::SetNextWindowPos(ImVec2(display.x - 8.f, 8.f + 280.f * static_cast<float>(slot)), ImGuiCond_FirstUseEver,
                            ImVec2(1.f, 0.f));
    // Its height follows its content every frame: a longer description (a recording's file path) must not push
    // the buttons and Close out of sight.
    ImGui::SetNextWindowSize(ImVec2(std::min(300.f, display.x - 16.f), 0.f), ImGuiCond_Always);
    if (ImGui::Begin(name.c_str())) {
        // The component tells the two layouts apart: a root without a tester is drawn as the
        // connection light.
        if (auto* tester = root->GetComponent<AudioOutputTester>()) {
            ImGui::PushTextWrapPos(0.f);
            ImGui::TextUnformatted(tester->Description.c_str());
            ImGui::TextUnformatted(tester->Latency.c_str());
            ImGui::PopTextWrapPos();
            struct Toggle {
                const char* child;
                void (AudioOutputTester::*toggle)(engine::ui::Button*);
            };
            for (const Toggle t : {Toggle{DeveloperTestScenes::kTouchPlay, &AudioOutputTester::ToggleTouchPlay},
                                   Toggle{DeveloperTestScenes::kMainPlay, &AudioOutputTester::ToggleMainPlay},
                                   Toggle{DeveloperTestScenes::kRecording, &AudioOutputTester::ToggleRecording},
                                   Toggle{DeveloperTestScenes::kMuteVideo, &AudioOutputTester::ToggleMuteVideo}}) {
                // The scene's button colour says whether its mode is on, as the tester sets it.
                auto* image = ChildComponent<engine::ui::Image>(root, t.child);
                const bool lit = image && image->color() != engine::Color::White();
                if (lit) {
                    // Lit under the pointer too, a shade brighter or darker.
                    const engine::Color c = image->color();
                    // Each channel is capped at 1: a red of 0.9 times 1.15 gives 1.035 and is
                    // drawn as 1. The alpha stays as it is.
                    auto shade = [c](float f) {
                        return ImVec4(std::min(c.r * f, 1.f), std::min(c.g * f, 1.f), std::min(c.b * f, 1.f), c.a);
                    };
                    ImGui::PushStyleColor(ImGuiCol_Button, shade(1.f));
                    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, shade(1.15f));
                    ImGui::PushStyleColor(ImGuiCol_ButtonActive, shade(0.85f));
                    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.f, 0.f, 0.f, 1.f));
                }
                // The press runs after building, when an earlier action of the same frame may have
                // closed the scene, so the action holds Refs and tests the tester before calling
                // it.
                engine::Ref<AudioOutputTester> target(tester);
                engine::Ref<engine::ui::Button> button(ChildComponent<engine::ui::Button>(root, t.child));
                Button(t.child, [target, button, toggle = t.toggle] {
                    if (target) (target.get()->*toggle)(button.get());
                });
                // Matches the four pushes above. It relies on the stored flag, so pushes and pops
                // stay balanced.
                if (lit) ImGui::PopStyleColor(4);
            }
            if (auto* slider = ChildComponent<engine::ui::Slider>(root, DeveloperTestScenes::kVolume)) {
                float volume = slider->value();
                if (ImGui::SliderFloat(DeveloperTestScenes::kVolume, &volume, slider->minValue(), slider->maxValue())) {
                    // Stored before AdjustVolume, which is handed the slider and not the new
                    // number.
                    slider->SetValue(volume);
                    tester->AdjustVolume(slider);
                }
            }
        } else {
            // The connection light: the first child's colour and the second child's text.
            auto* light = root->transform()->childCount() > 0
                              ? root->transform()->GetChild(0)->gameObject()->GetComponent<engine::ui::Image>()
                              : nullptr;
            auto* text = root->transform()->childCount() > 1
                             ? root->transform()->GetChild(1)->gameObject()->GetComponent<engine::ui::Text>()
                             : nullptr;
            ImGui::ColorButton("##light", light ? ToImGui(light->color()) : ImVec4(0.f, 0.f, 0.f, 1.f),
                               ImGuiColorEditFlags_NoTooltip, ImVec2(32.f, 32.f));
            ImGui::SameLine();
            ImGui::TextUnformatted(text && !text->text().empty() ? text->text().c_str() : "(no text)");
        }
        // ImGui shows only the part before "##". The scene's name after it keeps the Close entries
        // of two open scenes apart in items_.
        const std::string close = "Close##" + name;
        Button(close.c_str(), [&world, name] { DeveloperTestScenes::Close(world, name); });
    }
    windows_.push_back({ImGui::GetWindowPos().x, ImGui::GetWindowPos().y, ImGui::GetWindowSize().x, ImGui::GetWindowSize().y});
    ImGui::End();
}

#endif
