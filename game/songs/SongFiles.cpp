/*
 * Turns store paths into names inside a local folder and reads, replaces and clears files there.
 * Names go through SafeFileName first, and PlaceIn builds on it. WriteAtomically puts a file in
 * place with a rename, and SetAside moves away whatever blocks or spoils that place. Failures come
 * back as false or an empty optional, not as exceptions from the file system calls.
 */
#include "game/songs/SongFiles.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace SongFiles {

namespace {

bool Unsafe(std::string_view path) {
    return path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos ||
           path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos;
}

}  // namespace

std::optional<std::string> SafeFileName(std::string_view relativePath) {
    // The check covers the whole path, but only its last part is returned: "covers/a.png" gives
    // "a.png", while "covers/" has no name left and is refused.
    const auto slash = relativePath.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? relativePath : relativePath.substr(slash + 1);
    if (Unsafe(relativePath) || name.empty() || name == ".") {
        std::string shown(relativePath);
        // A NUL could cut the message short where it is handled as a C string, so it is shown as
        // "?".
        for (char& c : shown)
            if (c == '\0') c = '?';
        engine::Log::Error("Refused the unsafe song file path \"" + shown + "\"");
        return std::nullopt;
    }
    return std::string(name);
}

std::optional<std::string> PlaceIn(const std::string& folder, std::string_view relativePath) {
    auto name = SafeFileName(relativePath);
    if (!name) return std::nullopt;
    return folder + "/" + *name;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool SetAside(const std::string& path, const std::string& why) {
    const std::string aside = path + ".damaged";
    std::error_code ec;
    // An earlier ".damaged" entry goes first, because a rename cannot replace a folder that has
    // content.
    fs::remove_all(aside, ec);
    fs::rename(path, aside, ec);
    if (ec) {
        // Not even movable (its folder is read-only): try removing it, which needs the same right.
        std::error_code removed;
        fs::remove_all(path, removed);
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // being in the way.
        if (removed || fs::exists(fs::symlink_status(path, removed))) {
            engine::Log::Error("Cannot set aside " + path + " (" + why + "): " + ec.message());
            return false;
        }
        engine::Log::Warning("Removed " + path + ": " + why);
        return true;
    }
    engine::Log::Warning("Set aside " + path + " as " + aside + ": " + why);
    return true;
}

bool SetAsideIfNotAFile(const std::string& path) {
    std::error_code ec;
    // A free path and a link to a regular file both pass without being moved.
    if (fs::is_regular_file(path, ec) || !fs::exists(fs::symlink_status(path, ec))) return true;
    return SetAside(path, fs::is_directory(path, ec) ? "a folder stands where the file belongs" : "it is not a file");
}

// An empty file gives an empty string, not none; callers that need content have to check for it.
std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

bool WriteAtomically(const std::string& path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) {
        engine::Log::Error("Cannot create the folder of " + path + ": " + ec.message());
        return false;
    }
    // The process id and the counter keep two writes at the same time from sharing a temporary
    // file. It lies in the target's folder, so the rename stays on one file system.
    const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the test brings out errors, such as a full disk, that buffered bytes
        // would hide until the stream closes.
        out.flush();
        if (!out) {
            engine::Log::Error("Cannot write " + temp);
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        engine::Log::Error("Cannot move " + temp + " to " + path + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::string FileUrl(const std::string& path) { return "file://" + path; }

}  // namespace SongFiles
