#pragma once
// Local files of the song catalogue: cache file names taken from store paths, whole-file reads, and writes
// that go to a temporary file renamed into place, so a cache file is either the old one or the new one whole.
#include <cstdint>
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

// The largest answer each kind of download may be; a larger one is stopped there and reported.
inline constexpr std::int64_t kMaxDescriptionBytes = 1 << 20;  // the store's JSON about one file
inline constexpr std::int64_t kMaxCatalogueBytes = 16 << 20;   // SongMetaData.json, SongList.json
inline constexpr std::int64_t kMaxSheetBytes = 8 << 20;
inline constexpr std::int64_t kMaxCoverBytes = 16 << 20;
inline constexpr std::int64_t kMaxAudioBytes = 64 << 20;

// A regular file (a folder or a device at the path is not).
bool Exists(const std::string& path);
// Moves whatever is at the path (a damaged file, a folder in the way) to path + ".damaged", replacing an
// earlier one there, with a warning naming why; the next load then fetches the file afresh. False when it
// could not be moved (logged).
bool SetAside(const std::string& path, const std::string& why);
// SetAside when something other than a regular file is at the path; true when the path is free or a file.
bool SetAsideIfNotAFile(const std::string& path);
std::optional<std::string> ReadAll(const std::string& path);

// Creates the folder if needed, writes a temporary file beside the target and renames it over the target.
// False (logged, nothing replaced) when any step fails.
bool WriteAtomically(const std::string& path, std::string_view bytes);

// "file://" + path.
std::string FileUrl(const std::string& path);

}  // namespace SongFiles
