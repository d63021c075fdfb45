/*
 * Answers a request for a song either at once, from a file handed over beforehand, or later,
 * through a desktop chooser. A pick that opens a chooser parks its callback; repeated Poll calls
 * then collect the answer, remember the folder and run the callback on the polling thread. The
 * last folder is shared by all pickers of the run and mirrored in a small file in the data folder,
 * so a later chooser can start there.
 */
#include "platform/native/FilePicker.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/native/DesktopFileChooser.h"

namespace platform {
namespace {

// Built on the first call, so the chooser detection in the constructor does not run during static
// initialisation.
std::shared_ptr<FilePicker>& Slot() {
    static std::shared_ptr<FilePicker> picker = std::make_shared<DesktopFilePicker>();
    return picker;
}

}  // namespace

std::shared_ptr<FilePicker> FilePicker::Current() { return Slot(); }

// Null puts a fresh desktop picker in place, so Current never returns null.
void FilePicker::SetCurrent(std::shared_ptr<FilePicker> picker) {
    Slot() = picker ? std::move(picker) : std::make_shared<DesktopFilePicker>();
}

namespace {
const char* kLastFolderFile = "file_chooser_folder.txt";
std::string g_lastFolder;  // this run's, before the file is read
}  // namespace

DesktopFilePicker::DesktopFilePicker() : kind_(DesktopFileChooser::Detect()) {}
DesktopFilePicker::DesktopFilePicker(std::string path) : offered_(std::move(path)), kind_(ChooserKind::None) {}
DesktopFilePicker::DesktopFilePicker(ChooserKind kind) : kind_(kind) {}
DesktopFilePicker::~DesktopFilePicker() = default;

std::string DesktopFilePicker::Unavailable() const {
    if (offered_ || kind_ != ChooserKind::None) return "";
    return "No file chooser on this desktop (no desktop portal, zenity or kdialog): drop a song on the window";
}

void DesktopFilePicker::PickFile(const std::string& mimeType, OnPicked onPicked) {
    if (offered_ || kind_ == ChooserKind::None) {
        // Moving from an optional leaves it engaged with a moved-from string, so the reset is what
        // limits an offer to one pick.
        std::optional<std::string> path = std::move(offered_);
        offered_.reset();
        if (!path) engine::Log::Warning("[FilePicker] " + Unavailable());
        if (onPicked) onPicked(std::move(path));
        return;
    }
    if (chooser_ && chooser_->isOpen()) {
        // One chooser at a time: the player answers the open one first.
        engine::Log::Info("[FilePicker] The file chooser is open already");
        if (onPicked) onPicked(std::nullopt);
        return;
    }
    chooser_ = std::make_unique<DesktopFileChooser>(kind_);
    onPicked_ = std::move(onPicked);
    const std::string folder = LastFolder();
    engine::Log::Info(std::string("[FilePicker] Opening ") + ChooserKindName(kind_) + " for " + mimeType +
                      (folder.empty() ? "" : " in " + folder));
    chooser_->Open("Choose a song", folder);
}

void DesktopFilePicker::Poll() {
    if (!chooser_) return;
    auto answer = chooser_->TakeAnswer();
    if (!answer) return;
    // The chooser and the parked callback are both cleared before the callback runs, so the
    // callback may call PickFile again and open a new chooser.
    chooser_.reset();
    OnPicked onPicked = std::move(onPicked_);
    onPicked_ = nullptr;
    std::optional<std::string> path;
    switch (answer->kind) {
        case ChooserAnswer::Kind::Picked:
            engine::Log::Info("[FilePicker] Picked " + answer->path);
            RememberFolderOf(answer->path);
            path = answer->path;
            break;
        case ChooserAnswer::Kind::Cancelled:
            engine::Log::Info("[FilePicker] The file chooser was cancelled");
            break;
        case ChooserAnswer::Kind::Failed:
            engine::Log::Warning("[FilePicker] The file chooser failed: " + answer->error);
            break;
    }
    if (onPicked) onPicked(std::move(path));
}

// A folder remembered in this run is returned without checking that it still exists; one read from
// the file must be absolute and an existing directory. A missing file leaves the line empty, and
// the result is then "", the chooser's own choice.
std::string DesktopFilePicker::LastFolder() {
    if (!g_lastFolder.empty()) return g_lastFolder;
    std::ifstream in(std::filesystem::path(engine::Application::persistentDataPath()) / kLastFolderFile);
    std::string folder;
    std::getline(in, folder);
    std::error_code ec;
    if (!folder.empty() && folder.front() == '/' && std::filesystem::is_directory(folder, ec)) g_lastFolder = folder;
    return g_lastFolder;
}

void DesktopFilePicker::RememberFolderOf(const std::string& pickedFile) {
    // For "/music/a.ogg" this is "/music"; a bare file name has no parent and is ignored.
    const std::string folder = std::filesystem::path(pickedFile).parent_path().string();
    if (folder.empty() || folder == g_lastFolder) return;
    g_lastFolder = folder;
    // Written aside and renamed, so a cut-off write never leaves half a path.
    const std::filesystem::path file = std::filesystem::path(engine::Application::persistentDataPath()) / kLastFolderFile;
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename. If writing fails, the folder still
        // holds for this run, because g_lastFolder is already set.
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return;
        out << folder << "\n";
        if (!out.flush()) return;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

void ScriptedFilePicker::PickFile(const std::string& mimeType, OnPicked onPicked) {
    pickedTypes.push_back(mimeType);
    onPicked_ = std::move(onPicked);
}

bool ScriptedFilePicker::Answer(std::optional<std::string> path) {
    if (!onPicked_) return false;
    OnPicked answer = std::move(onPicked_);
    onPicked_ = nullptr;
    answer(std::move(path));
    return true;
}

}  // namespace platform
