#pragma once
// The view system's log: every line starts with the coloured head so that its messages stand out.
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace ZelkorGames::ViewSystem {

class ViewSystemLog {
public:
    static constexpr std::string_view viewsystemloghead = "<color=darkblue><b>[View System]</b></color> ";

    static void Log(std::string_view msg, const engine::Object* context = nullptr);
    static void LogWarning(std::string_view msg, const engine::Object* context = nullptr);
    static void LogError(std::string_view msg, const engine::Object* context = nullptr);
};

}  // namespace ZelkorGames::ViewSystem
