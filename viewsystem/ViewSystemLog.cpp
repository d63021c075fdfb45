#include "viewsystem/ViewSystemLog.h"

#include "engine/core/Log.h"

namespace ZelkorGames::ViewSystem {

namespace {
std::string Line(std::string_view msg) {
    std::string line(ViewSystemLog::viewsystemloghead);
    line += msg;
    return line;
}
}  // namespace

// The context object is accepted for the callers' sake; the engine log has no place for it.
void ViewSystemLog::Log(std::string_view msg, const engine::Object*) { engine::Log::Info(Line(msg)); }
void ViewSystemLog::LogWarning(std::string_view msg, const engine::Object*) { engine::Log::Warning(Line(msg)); }
void ViewSystemLog::LogError(std::string_view msg, const engine::Object*) { engine::Log::Error(Line(msg)); }

}  // namespace ZelkorGames::ViewSystem
