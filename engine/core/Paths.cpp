#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace engine {

namespace {
std::mutex mutex;
std::string dataDir;
std::string assetsDir = "assets";
}  // namespace

std::string Paths::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tuneway";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tuneway";
    return ".tuneway";
}

std::string Paths::DataDir() {
    std::lock_guard lock(mutex);
    if (dataDir.empty()) dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    return dataDir;
}

void Paths::SetDataDir(std::string dir) {
    std::lock_guard lock(mutex);
    dataDir = std::move(dir);
}

std::string Paths::AssetsDir() {
    std::lock_guard lock(mutex);
    return assetsDir;
}

void Paths::SetAssetsDir(std::string dir) {
    std::lock_guard lock(mutex);
    assetsDir = std::move(dir);
}

std::string Paths::InData(const std::string& relative) { return DataDir() + "/" + relative; }
std::string Paths::InAssets(const std::string& relative) { return AssetsDir() + "/" + relative; }

}  // namespace engine
