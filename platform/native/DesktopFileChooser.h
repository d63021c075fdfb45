#pragma once
// The desktop's own file chooser: the desktop portal's FileChooser where a portal runs on the session bus, else
// zenity or kdialog when installed. A chooser runs on a worker thread; its answer is taken on the main thread.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

enum class ChooserKind { None, Portal, Zenity, KDialog };

const char* ChooserKindName(ChooserKind kind);

// What a chooser said: a local file, a cancel (the player closed it or pressed Escape), or a failure.
struct ChooserAnswer {
    enum class Kind { Picked, Cancelled, Failed };
    Kind kind = Kind::Cancelled;
    std::string path;   // the picked local file
    std::string error;  // why it failed
};

// Audio files the game decodes, as file name patterns.
const std::vector<std::string>& AudioFilePatterns();

// The local path a chooser's answer names: a plain absolute path, or a file:// URI turned into one (percent
// escapes decoded). Anything else (other schemes, a remote host, a relative path) is none.
std::optional<std::string> LocalPathOfAnswer(const std::string& answer);

class DesktopFileChooser {
public:
    // The chooser this desktop offers, asked once per run; `programs` overrides the search path (tests).
    static ChooserKind Detect();
    static ChooserKind Detect(const std::string& searchPath, bool tryPortal);

    // The command line for a chooser program, starting in `folder` ("" for the chooser's own choice).
    static std::vector<std::string> CommandFor(ChooserKind kind, const std::string& title, const std::string& folder);
    // What a chooser program's exit status and output mean.
    static ChooserAnswer AnswerOfProgram(int exitStatus, const std::string& output);

    explicit DesktopFileChooser(ChooserKind kind) : kind_(kind) {}
    ~DesktopFileChooser();
    DesktopFileChooser(const DesktopFileChooser&) = delete;
    DesktopFileChooser& operator=(const DesktopFileChooser&) = delete;

    // Opens the chooser; false when one is open already.
    bool Open(const std::string& title, const std::string& folder);
    // The answer once the chooser closed (once), else none; main thread.
    std::optional<ChooserAnswer> TakeAnswer();
    bool isOpen() const { return worker_.joinable(); }

private:
    ChooserAnswer RunProgram(const std::vector<std::string>& command);
    ChooserAnswer RunPortal(const std::string& title, const std::string& folder);

    ChooserKind kind_;
    std::thread worker_;
    std::atomic<bool> done_{false};
    ChooserAnswer answer_;  // written by the worker before done_, read after it
};

}  // namespace platform
