/*
 * Resolves the data and assets folders, kept as two process-wide strings under one mutex. A data
 * folder that was set wins; otherwise the first DataDir() call works out the default and keeps it,
 * so later changes to the environment have no effect. InData() and InAssets() ask for the current
 * folder on each call. PrepareDataDir() is the strict form of DataDir(): it throws on the errors
 * the latter ignores.
 */
#include "engine/core/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {
// Not recursive: code holding it must not call DataDir() or AssetsDir(). DefaultDataDir() takes no
// lock, so DataDir() can call it.
std::mutex mutex;
std::string dataDir;
std::string assetsDir = "assets";
}  // namespace

std::string Paths::DefaultDataDir() {
    // A variable that is set but empty counts as unset.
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

void Paths::PrepareDataDir() {
    const std::string dir = DataDir();
    auto fail = [&dir](const std::string& cause) {
        throw std::runtime_error("Cannot use the data folder " + dir + ": " + cause);
    };
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) fail(ec.message());
    if (!std::filesystem::is_directory(dir, ec)) fail("not a folder");
    // Permissions alone don't tell (root writes anywhere, a read-only mount refuses everyone): try it.
    const std::string probe = dir + "/.write-test-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) fail(std::error_code(errno, std::generic_category()).message());
    ::close(fd);
    ::unlink(probe.c_str());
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
