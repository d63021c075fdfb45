#pragma once
// The device's file picker with its read permission, as the game asks for a file of the player's own. On
// Linux the read permission is always granted; the picker answers with a file handed to it (dropped on the
// window or named on the command line) or else opens the desktop's own file chooser.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ReadPermission { Granted = 0, Denied = 1, NotAsked = 2 };

class FilePicker {
public:
    using OnPicked = std::function<void(std::optional<std::string> path)>;

    virtual ~FilePicker() = default;
    virtual ReadPermission CheckReadPermission() = 0;
    virtual void RequestReadPermission() = 0;
    // Answers once, on the main thread (at once or from a later Poll): the picked file's path, or none when the
    // player cancelled. mimeType is like "audio/*".
    virtual void PickFile(const std::string& mimeType, OnPicked onPicked) = 0;
    // Takes a chooser's answer that came in since the last call; the waiting flow calls it once a frame.
    virtual void Poll() {}
    // Why no picker can be opened here, or "" when one can.
    virtual std::string Unavailable() const { return ""; }
    // A file the next pick answers with (one handed over by the desktop); pickers that can't take one ignore it.
    virtual void Offer(std::string /*path*/) {}
    // The application's page in the device's settings, where the player grants permissions.
    virtual void OpenApplicationSettings() = 0;

    // The picker of this run (a DesktopFilePicker unless replaced).
    static std::shared_ptr<FilePicker> Current();
    static void SetCurrent(std::shared_ptr<FilePicker> picker);
};

class DesktopFileChooser;
enum class ChooserKind;

class DesktopFilePicker : public FilePicker {
public:
    DesktopFilePicker();
    explicit DesktopFilePicker(std::string path);
    // A picker that opens the given chooser (tests choose one; the default is what the desktop offers).
    explicit DesktopFilePicker(ChooserKind kind);
    ~DesktopFilePicker() override;

    // The file the next pick answers with.
    void Offer(std::string path) override { offered_ = std::move(path); }

    ReadPermission CheckReadPermission() override { return ReadPermission::Granted; }
    void RequestReadPermission() override {}
    // Answers with the offered file (once), else opens the desktop's chooser (else cancels, saying why).
    void PickFile(const std::string& mimeType, OnPicked onPicked) override;
    void Poll() override;
    std::string Unavailable() const override;
    void OpenApplicationSettings() override {}

    // The folder the chooser opens in: the one of the last picked file, kept in the data folder.
    static std::string LastFolder();
    static void RememberFolderOf(const std::string& pickedFile);

private:
    std::optional<std::string> offered_;
    ChooserKind kind_;
    std::unique_ptr<DesktopFileChooser> chooser_;
    OnPicked onPicked_;
};

// Tests: a permission state, and answers given when the test says so; every request is counted.
class ScriptedFilePicker : public FilePicker {
public:
    ReadPermission permission = ReadPermission::Granted;
    int permissionRequests = 0;
    int settingsOpened = 0;
    std::vector<std::string> pickedTypes;

    ReadPermission CheckReadPermission() override { return permission; }
    void RequestReadPermission() override { ++permissionRequests; }
    void PickFile(const std::string& mimeType, OnPicked onPicked) override;
    void OpenApplicationSettings() override { ++settingsOpened; }

    // Whether a pick waits for its answer.
    bool pending() const { return static_cast<bool>(onPicked_); }
    // Answers the waiting pick with a file, or cancels it; false when no pick waits.
    bool Answer(std::optional<std::string> path);

private:
    OnPicked onPicked_;
};

}  // namespace platform
