/*
 * Lets the player pick an audio file through the desktop portal on the session bus, or else
 * through zenity or kdialog run as a child process. Open starts a worker thread that waits for the
 * dialog, stores the answer and then sets the done flag; the caller polls TakeAnswer, which joins
 * the worker and hands the answer over. Both ways pass what they get through LocalPathOfAnswer, so
 * only absolute local paths come out as picked. The waiting child or portal loop is published in
 * process-wide atomics, through which the destructor ends the wait.
 */
#include "platform/native/DesktopFileChooser.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <gio/gio.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/LateLibrary.h"
#include "engine/net/Url.h"

// POSIX leaves the declaration of this variable to the program. It is passed on unchanged, so the
// child finds the same display and session.
extern char** environ;

namespace platform {
namespace {

// gio is opened at the first look for the portal instead of being linked: with it come gobject, gmodule,
// libmount, libselinux, libblkid and libffi, which every start would load and relocate, while only a player
// picking an own song with a session bus around ever needs them. Without the library there is no portal.
#define TUNEWAY_GIO_CALLS(X)                                                                                \
    X(g_bus_get_sync) X(g_clear_error) X(g_dbus_connection_call_sync) X(g_dbus_connection_get_unique_name) \
    X(g_dbus_connection_signal_subscribe) X(g_dbus_connection_signal_unsubscribe) X(g_free)                \
    X(g_main_context_iteration) X(g_main_context_new) X(g_main_context_pop_thread_default)                 \
    X(g_main_context_push_thread_default) X(g_main_context_unref) X(g_main_context_wakeup) X(g_object_unref) \
    X(g_variant_builder_add) X(g_variant_builder_end) X(g_variant_builder_init) X(g_variant_get)           \
    X(g_variant_iter_free) X(g_variant_iter_next) X(g_variant_lookup) X(g_variant_new)                     \
    X(g_variant_new_boolean) X(g_variant_new_bytestring) X(g_variant_new_string) X(g_variant_unref)

// One pointer for each call in the list, typed after the declaration in the gio headers. Naming a
// function inside decltype does not use it, so nothing has to be linked.
struct GioCalls {
#define TUNEWAY_GIO_FIELD(name) decltype(&::name) name = nullptr;
    TUNEWAY_GIO_CALLS(TUNEWAY_GIO_FIELD)
#undef TUNEWAY_GIO_FIELD
};

// One instance for the process: Gio looks its symbols up here, and RunPortal asks it for the cause
// when that failed.
engine::LateLibrary& GioLibrary() {
    static engine::LateLibrary lib("libgio-2.0.so.0", "libglib2.0-0");
    return lib;
}

// Every call, or null when the library (or one of them) is missing.
const GioCalls* Gio() {
    // Looked up once, and a failure is kept as well. Initialising a static local is thread-safe,
    // which matters because the worker thread calls this too.
    static const std::optional<GioCalls> calls = []() -> std::optional<GioCalls> {
        engine::LateLibrary& lib = GioLibrary();
        GioCalls c;
        bool whole = true;
// The name serves both as the field and, as text, as the symbol to look up. One missing symbol
// makes the whole set count as missing, so callers need no check for each pointer.
#define TUNEWAY_GIO_FIND(name)                                            \
    c.name = reinterpret_cast<decltype(c.name)>(lib.Symbol(#name)); \
    whole = whole && c.name;
        TUNEWAY_GIO_CALLS(TUNEWAY_GIO_FIND)
#undef TUNEWAY_GIO_FIND
        if (!whole) return std::nullopt;
        return c;
    }();
    return calls ? &*calls : nullptr;
}

#undef TUNEWAY_GIO_CALLS

// What G_VARIANT_TYPE does without its checks (which would call into glib for every type string).
const GVariantType* VariantType(const char* text) { return reinterpret_cast<const GVariantType*>(text); }

// The program's pid while a chooser program runs, so that closing the game can close the chooser too.
std::atomic<pid_t> g_childPid{0};
// Likewise the portal's wait: the context it waits in, and whether the game is closing.
std::atomic<GMainContext*> g_portalContext{nullptr};
// The portal's loop tests this after each iteration; a wakeup of its context alone would only send
// it back to waiting.
std::atomic<bool> g_closing{false};

// Directories can carry the execute permission too, so the file type is checked as well. Links are
// followed to their target.
bool IsExecutable(const std::filesystem::path& file) {
    return ::access(file.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(file);
}

bool OnPath(const std::string& searchPath, const std::string& program) {
    std::stringstream dirs(searchPath);
    std::string dir;
    // Empty parts, as in "/usr/bin::/bin", are skipped; a shell would take them for the current
    // folder.
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && IsExecutable(std::filesystem::path(dir) / program)) return true;
    return false;
}

// The bus is either named in the environment or found as a socket called "bus" in the runtime
// folder. An ordinary file of that name does not count.
bool SessionBusConfigured() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    return runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool PortalOnBus() {
    if (!SessionBusConfigured()) return false;  // never autolaunch a bus just to look
    const GioCalls* gio = Gio();
    if (!gio) return false;
    GError* error = nullptr;
    GDBusConnection* bus = gio->g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        gio->g_clear_error(&error);
        return false;
    }
    bool found = false;
    // The first question finds a portal that is running; the second finds one that the bus would
    // start on demand, so a portal not yet in use counts too.
    for (const char* method : {"NameHasOwner", "ListActivatableNames"}) {
        const bool list = std::string(method) == "ListActivatableNames";
        // Each question waits 2000 ms at most. A reply of another type than the one given comes
        // back as an error, so the unpacking below can rely on its form.
        GVariant* reply = gio->g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
            list ? nullptr : gio->g_variant_new("(s)", "org.freedesktop.portal.Desktop"),
            list ? VariantType("(as)") : VariantType("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
        if (!reply) {
            // glib wants the error pointer to be null at the next call, so it is cleared before
            // the second question.
            gio->g_clear_error(&error);
            continue;
        }
        if (list) {
            GVariantIter* names = nullptr;
            const char* name = nullptr;
            gio->g_variant_get(reply, "(as)", &names);
            // "&s" lends the name out of the reply without a copy, so the reply is released only
            // after this loop.
            while (!found && gio->g_variant_iter_next(names, "&s", &name))
                found = std::string(name) == "org.freedesktop.portal.Desktop";
            gio->g_variant_iter_free(names);
        } else {
            // "(b)" writes a gboolean, which is as wide as an int; a C++ bool would be too small
            // for it.
            gboolean owned = FALSE;
            gio->g_variant_get(reply, "(b)", &owned);
            found = owned;
        }
        gio->g_variant_unref(reply);
        if (found) break;
    }
    gio->g_object_unref(bus);
    return found;
}

}  // namespace

const char* ChooserKindName(ChooserKind kind) {
    switch (kind) {
        case ChooserKind::Portal: return "the desktop portal";
        case ChooserKind::Zenity: return "zenity";
        case ChooserKind::KDialog: return "kdialog";
        default: return "none";
    }
}

// The patterns are listed in lower and upper case for choosers that match case; a mixed ending
// such as "Song.Mp3" then fits none of them. The child programs and the portal share this list.
const std::vector<std::string>& AudioFilePatterns() {
    static const std::vector<std::string> patterns = {"*.mp3", "*.ogg", "*.oga", "*.wav", "*.flac", "*.aiff", "*.aif",
                                                      "*.MP3", "*.OGG", "*.OGA", "*.WAV", "*.FLAC", "*.AIFF", "*.AIF"};
    return patterns;
}

std::optional<std::string> LocalPathOfAnswer(const std::string& answer) {
    // A plain path is taken literally, so a file really named "a%20b.mp3" keeps its name. Only the
    // URI form is unescaped.
    if (!answer.empty() && answer.front() == '/') return answer;
    const std::string scheme = "file://";
    if (answer.rfind(scheme, 0) != 0) return std::nullopt;
    std::string rest = answer.substr(scheme.size());
    // Only this machine's files: "file:///x" or "file://localhost/x".
    if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    auto path = engine::UnescapeURL(rest);
    // An escaped zero byte would end the path early in C file calls, so an answer with one is
    // refused too.
    if (!path || path->find('\0') != std::string::npos) return std::nullopt;
    return path;
}

// Detected once for the whole process, because asking the bus can take seconds. Later changes of
// the environment have no effect.
ChooserKind DesktopFileChooser::Detect() {
    static const ChooserKind kind = [] {
        const char* path = std::getenv("PATH");
        return Detect(path ? path : "/usr/bin:/bin", true);
    }();
    return kind;
}

ChooserKind DesktopFileChooser::Detect(const std::string& searchPath, bool tryPortal) {
    // The portal is asked before the display variables are checked, since another process shows
    // its dialog.
    if (tryPortal && PortalOnBus()) return ChooserKind::Portal;
    // A chooser program needs a display to show itself on.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) return ChooserKind::None;
    if (OnPath(searchPath, "zenity")) return ChooserKind::Zenity;
    if (OnPath(searchPath, "kdialog")) return ChooserKind::KDialog;
    return ChooserKind::None;
}

std::vector<std::string> DesktopFileChooser::CommandFor(ChooserKind kind, const std::string& title,
                                                        const std::string& folder) {
    std::string patterns;
    for (const auto& p : AudioFilePatterns()) patterns += (patterns.empty() ? "" : " ") + p;
    // The closing slash marks the start as a folder: with "/home/me/Music" alone, zenity would
    // open "/home/me" and take "Music" for the file name.
    const std::string start = folder.empty() ? "" : (folder.back() == '/' ? folder : folder + "/");
    if (kind == ChooserKind::Zenity) {
        std::vector<std::string> command = {"zenity", "--file-selection", "--title=" + title,
                                            "--file-filter=Audio files | " + patterns, "--file-filter=All files | *"};
        if (!start.empty()) command.push_back("--filename=" + start);
        return command;
    }
    // kdialog takes the start folder and the filter by position, so a missing folder has to be
    // filled with "." or the filter would slide into its place.
    if (kind == ChooserKind::KDialog)
        return {"kdialog", "--title", title, "--getopenfilename", start.empty() ? "." : start, patterns + "|Audio files"};
    return {};
}

// Both programs print the path and end with 0 on a choice, and end with 1 when the player backs
// out. The line break after the path is not part of it and is cut off first.
ChooserAnswer DesktopFileChooser::AnswerOfProgram(int exitStatus, const std::string& output) {
    ChooserAnswer answer;
    std::string text = output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (exitStatus == 0) {
        auto path = LocalPathOfAnswer(text);
        if (path) {
            answer.kind = ChooserAnswer::Kind::Picked;
            answer.path = *path;
        } else {
            answer.kind = ChooserAnswer::Kind::Failed;
            answer.error = text.empty() ? "the chooser named no file" : "the chooser named no local file: " + text;
        }
    } else if (exitStatus == 1) {
        answer.kind = ChooserAnswer::Kind::Cancelled;  // closed, Cancel or Escape
    } else {
        answer.kind = ChooserAnswer::Kind::Failed;
        answer.error = "the chooser ended with status " + std::to_string(exitStatus);
    }
    return answer;
}

DesktopFileChooser::~DesktopFileChooser() {
    // A worker that has not been joined, running or finished, still has to be joined below:
    // destroying a joinable std::thread ends the program.
    if (!worker_.joinable()) return;
    // The game is closing with the chooser open: close it too rather than wait for the player.
    g_closing = true;
    // When the child dies its end of the pipe closes, so the worker's read loop ends and the join
    // can return.
    if (pid_t pid = g_childPid.load(); pid > 0) ::kill(pid, SIGTERM);
    // A context is published only after the gio calls were found, so Gio() is not null here. If
    // the worker is not waiting at this moment, the wakeup makes its next wait return at once.
    if (GMainContext* context = g_portalContext.load()) Gio()->g_main_context_wakeup(context);
    worker_.join();
    // The flag is shared by the process; left set, it would end the next chooser's portal wait
    // immediately.
    g_closing = false;
}

bool DesktopFileChooser::Open(const std::string& title, const std::string& folder) {
    // The worker stays joinable until TakeAnswer has joined it, so an answer not yet fetched also
    // blocks a new dialog.
    if (worker_.joinable()) return false;
    // Cleared before the thread starts, or TakeAnswer could take the flag of the previous dialog
    // for this one.
    done_ = false;
    // Title and folder are captured by copy because the caller's strings may be gone while the
    // dialog is open.
    worker_ = std::thread([this, title, folder] {
        answer_ = kind_ == ChooserKind::Portal ? RunPortal(title, folder) : RunProgram(CommandFor(kind_, title, folder));
        // Set last, so that TakeAnswer does not look at the answer before it is complete.
        done_ = true;
    });
    return true;
}

std::optional<ChooserAnswer> DesktopFileChooser::TakeAnswer() {
    if (!worker_.joinable() || !done_) return std::nullopt;
    // The worker has nothing left to do, so this returns almost at once; it also makes way for the
    // next Open.
    worker_.join();
    return std::move(answer_);
}

ChooserAnswer DesktopFileChooser::RunProgram(const std::vector<std::string>& command) {
    ChooserAnswer failed;
    failed.kind = ChooserAnswer::Kind::Failed;
    if (command.empty()) {
        failed.error = "no chooser program";
        return failed;
    }
    int out[2];
    // Close-on-exec keeps both pipe ends out of the chooser and out of children started by other
    // threads. The duplicate made for standard output does not inherit the flag and stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        failed.error = "no pipe for the chooser";
        return failed;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Each argument stands on its own: no shell ever reads a path or a title.
    std::vector<char*> argv;
    // The spawn call wants pointers to non-const characters but does not write to them. They point
    // into `command`, which outlives the call.
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The program is searched for along PATH. The call returns its error number directly instead
    // of setting errno.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's copy of the write end is closed next; while it stayed open, the read loop below
    // would never see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        failed.error = command[0] + " could not be started";
        return failed;
    }
    g_childPid = pid;
    std::string output;
    char buffer[4096];
    for (;;) {
        // Zero means that the writing side is closed. An interrupted read is tried again, and
        // other errors end the loop.
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) {
            // Beyond 64 KiB the output is still read but dropped, so a talkative program can't get
            // stuck on a full pipe. The test comes before the append, so the text may pass the
            // limit by less than one buffer.
            if (output.size() < 64 * 1024) output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    // Waiting collects the child's status and keeps it from staying behind as a zombie; an
    // interrupted wait is repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Once collected, the number may go to another process, which the destructor must not signal.
    g_childPid = 0;
    if (WIFSIGNALED(status)) {
        ChooserAnswer cancelled;  // closed with the game
        return cancelled;
    }
    return AnswerOfProgram(WIFEXITED(status) ? WEXITSTATUS(status) : -1, output);
}

namespace {

// Filled by the signal handler and read by the loop in RunPortal, on whose stack it lives. The
// response has meaning only once `answered` is set: 0 is a choice, 1 a cancel, others a failure.
struct PortalWait {
    bool answered = false;
    guint32 response = 2;
    std::string uri;
};

// Runs inside the context iteration of RunPortal, on the worker thread itself, so the shared
// struct needs no lock.
void OnPortalResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                      gpointer data) {
    auto* wait = static_cast<PortalWait*>(data);
    const GioCalls* gio = Gio();
    GVariant* results = nullptr;
    // The "@" hands over the dictionary as a value of its own with a reference, which is released
    // below.
    gio->g_variant_get(parameters, "(u@a{sv})", &wait->response, &results);
    if (results) {
        const gchar** uris = nullptr;
        // This form allocates the array but borrows the strings from the results. So only the
        // array is freed, and the first URI is copied before the results go. Further URIs are
        // ignored.
        if (gio->g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0]) wait->uri = uris[0];
        gio->g_free(uris);
        gio->g_variant_unref(results);
    }
    wait->answered = true;
}

}  // namespace

// Subscribes to the answer, sends the request, then runs its own main context until the signal
// comes or the game closes. Each way out has to withdraw the published context, pop it from the
// thread and release it, in that order.
ChooserAnswer DesktopFileChooser::RunPortal(const std::string& title, const std::string& folder) {
    ChooserAnswer answer;
    answer.kind = ChooserAnswer::Kind::Failed;
    const GioCalls* gio = Gio();
    if (!gio) {
        // No failure text means that the library did open, so a single symbol must be missing.
        answer.error = GioLibrary().failure().empty() ? "libgio-2.0.so.0 lacks a call the portal needs"
                                                      : GioLibrary().failure();
        return answer;
    }
    GMainContext* context = gio->g_main_context_new();
    // gio delivers a signal to the context that is the thread's default when the subscription is
    // made, so this has to come before the subscribe call.
    gio->g_main_context_push_thread_default(context);
    g_portalContext = context;
    GError* error = nullptr;
    GDBusConnection* bus = gio->g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        answer.error = std::string("no session bus: ") + (error ? error->message : "unknown");
        gio->g_clear_error(&error);
        g_portalContext = nullptr;
        gio->g_main_context_pop_thread_default(context);
        gio->g_main_context_unref(context);
        return answer;
    }
    // The request's object path is known before the call, so its answer can't slip past us.
    std::string sender = gio->g_dbus_connection_get_unique_name(bus) + 1;
    for (char& c : sender)
        if (c == '.') c = '_';
    // Counts across all choosers, so two requests of one process never share a token; process 4711
    // sends "tuneway4711_1", then "tuneway4711_2".
    static std::atomic<int> counter{0};
    const std::string token = "tuneway" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    const std::string requestPath = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
    PortalWait wait;
    // Made before the call below: a signal sent before anyone subscribed would be lost, and the
    // wait would not end.
    const guint subscription = gio->g_dbus_connection_signal_subscribe(
        bus, "org.freedesktop.portal.Desktop", "org.freedesktop.portal.Request", "Response", requestPath.c_str(),
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnPortalResponse, &wait, nullptr);

    GVariantBuilder options;
    gio->g_variant_builder_init(&options, VariantType("a{sv}"));
    gio->g_variant_builder_add(&options, "{sv}", "handle_token", gio->g_variant_new_string(token.c_str()));
    gio->g_variant_builder_add(&options, "{sv}", "modal", gio->g_variant_new_boolean(TRUE));
    GVariantBuilder patterns;
    gio->g_variant_builder_init(&patterns, VariantType("a(us)"));
    // The 0 tells the portal that the text is a file name pattern; a MIME type would be 1.
    for (const auto& p : AudioFilePatterns()) gio->g_variant_builder_add(&patterns, "(us)", 0u, p.c_str());
    GVariantBuilder filters;
    gio->g_variant_builder_init(&filters, VariantType("a(sa(us))"));
    // Passing a builder for the inner array also ends it, so it needs no call of its own, unlike
    // the outer one below.
    gio->g_variant_builder_add(&filters, "(sa(us))", "Audio files", &patterns);
    gio->g_variant_builder_add(&options, "{sv}", "filters", gio->g_variant_builder_end(&filters));
    // The folder goes as bytes with a closing zero, the form the portal expects, since Linux paths
    // need not be valid UTF-8.
    if (!folder.empty())
        gio->g_variant_builder_add(&options, "{sv}", "current_folder", gio->g_variant_new_bytestring(folder.c_str()));

    // The reply only confirms that the request exists; the player's choice comes later as the
    // signal. The empty first argument means no parent window, and -1 takes the default time
    // limit.
    GVariant* reply = gio->g_dbus_connection_call_sync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.FileChooser",
        "OpenFile", gio->g_variant_new("(ssa{sv})", "", title.c_str(), &options), VariantType("(o)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply) {
        answer.error = std::string("the portal refused: ") + (error ? error->message : "unknown");
        gio->g_clear_error(&error);
    } else {
        // The returned path is not needed, as it was worked out beforehand. The loop then sleeps
        // in the context until a signal or the destructor's wakeup, and tests both flags after
        // each return.
        gio->g_variant_unref(reply);
        while (!wait.answered && !g_closing) gio->g_main_context_iteration(context, TRUE);
        // A real answer wins over closing when both have come. The failure kind set at the top
        // stays unless a branch changes it.
        if (wait.answered && wait.response == 0) {
            if (auto path = LocalPathOfAnswer(wait.uri)) {
                answer.kind = ChooserAnswer::Kind::Picked;
                answer.path = *path;
            } else {
                answer.error = "the portal named no local file: " + wait.uri;
            }
        } else if (wait.answered && wait.response == 1) {
            answer.kind = ChooserAnswer::Kind::Cancelled;
        } else if (wait.answered) {
            answer.error = "the portal's chooser failed";
        } else {
            answer.kind = ChooserAnswer::Kind::Cancelled;  // closed with the game
        }
    }
    // The handler holds a pointer to `wait`, so the subscription must end before this method
    // returns.
    gio->g_dbus_connection_signal_unsubscribe(bus, subscription);
    gio->g_object_unref(bus);
    // Withdrawn before the release, so the destructor does not pick up a context that is already
    // gone.
    g_portalContext = nullptr;
    gio->g_main_context_pop_thread_default(context);
    gio->g_main_context_unref(context);
    return answer;
}

}  // namespace platform
