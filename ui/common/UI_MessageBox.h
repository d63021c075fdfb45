#pragma once
// The message box: a title, a text, an optional picture and up to a row or column of buttons.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "viewsystem/ViewElementLifeCycle.h"

enum class BtnColor { Flat = -1, Orange = 0, Blue = 1, Pink = 2, PinkYellow = 3, PurpleBlue = 4, Green = 5, BlueGreen = 6, BlueFB = 7 };
enum class BtnLayout { Hide = 0, Horizon = 1, Vertical = 2 };

struct BtnWrapper {
    std::string text;
    std::function<void()> OnClick;
    BtnColor color = BtnColor::Orange;
    bool interactable = true;
};

class UI_MessageBox : public engine::Cloneable<UI_MessageBox>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    // One box as asked for; kept until it closes so that tests and the screen read it.
    struct Request {
        std::string title;
        std::string content;
        std::vector<BtnWrapper> buttons;
        std::string picture;
        std::string texture;
        BtnLayout layout = BtnLayout::Horizon;
        std::function<void()> onAutoClose;
        bool closeOnAnyButton = true;
    };

    static void Show(const std::string& title, const std::string& content, std::vector<BtnWrapper> buttons,
                     const std::string& picture = "", const std::string& texture = "",
                     BtnLayout layout = BtnLayout::Horizon, std::function<void()> onAutoClose = nullptr,
                     bool closeOnAnyButton = true);
    // The box now shown, or null.
    static const Request* Current();
    // The player presses a button: runs its action and closes the box when it closes on any button.
    static bool Click(std::size_t buttonIndex);
    // The box closes by itself (a timeout, another screen): runs the close action.
    static void Close();
};
