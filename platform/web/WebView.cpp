/*
 * Opens http and https addresses in the desktop browser through xdg-open and records the pages
 * asked for. Load only stores the address; Show checks it, launches it if opensBrowser is set, and
 * appends the outcome to one record shared by all views.
 */
#include "platform/web/WebView.h"

#include <cctype>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"

extern char** environ;

namespace platform {

namespace {
std::vector<WebView::Opened>& Record() {
    static std::vector<WebView::Opened> record;
    return record;
}

bool Launch(const std::string& url) {
    // The address is one argument of its own: nothing in it reaches a shell.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Success means that xdg-open was started, not that a page appeared.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open hands over to the browser and ends; it is reaped off the main thread.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
}  // namespace

bool WebView::IsWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    if (!scheme) return false;
    // The cast keeps UTF-8 bytes such as 0xC3 from counting as negative and so as control
    // characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == ' ') return false;
    return true;
}

void WebView::Load(const std::string& url) { loadedUrl = url; }

void WebView::Show(float /*duration*/) {
    shown = true;
    bool launched = false;
    if (!IsWebAddress(loadedUrl)) {
        engine::Log::Warning("[WebView] Not a web address, not opened: " + loadedUrl);
    } else if (opensBrowser) {
        launched = Launch(loadedUrl);
        if (!launched) engine::Log::Warning("[WebView] The browser could not be started for " + loadedUrl);
    }
    engine::Log::Info("[WebView] Page " + loadedUrl + (launched ? " opened in the browser" : " recorded"));
    // Refused addresses are recorded too, with launched false.
    Record().push_back({loadedUrl, launched});
}

const std::vector<WebView::Opened>& WebView::opened() { return Record(); }
void WebView::ResetRecord() { Record().clear(); }

}  // namespace platform
