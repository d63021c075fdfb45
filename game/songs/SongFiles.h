#pragma once
// Local files of the song catalogue: cache file names taken from store paths, whole-file reads, and writes
// that go to a temporary file renamed into place, so a cache file is either the old one or the new one whole.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace SongFiles {

// The file name of a store path (its last segment after the final "/"). None, with a logged error, when the
// path is empty, absolute, holds "..", a backslash or NUL, or has no file name; such a name could land
// outside the cache folder.
std::optional<std::string> SafeFileName(std::string_view relativePath);

// folder + "/" + the safe file name of the path, or none (logged) for an unsafe path.
std::optional<std::string> PlaceIn(const std::string& folder, std::string_view relativePath);

bool Exists(const std::string& path);
std::optional<std::string> ReadAll(const std::string& path);

// Creates the folder if needed, writes a temporary file beside the target and renames it over the target.
// False (logged, nothing replaced) when any step fails.
bool WriteAtomically(const std::string& path, std::string_view bytes);

// "file://" + path.
std::string FileUrl(const std::string& path);

}  // namespace SongFiles
