// The page configuration reader takes any bytes: it reads them or rejects them with its own error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "viewsystem/ViewSystemConfigReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto config = ZelkorGames::ViewSystem::ViewSystemConfigReader::Parse(text, "fuzz.json");
        for (auto& p : config.viewPages)
            for (auto& item : p.viewPage->viewPageItems)
                for (auto& o : item.overrideDatas) (void)o.Value.GetValue();
    } catch (const ZelkorGames::ViewSystem::ViewSystemConfigError&) {
    }
    return 0;
}
