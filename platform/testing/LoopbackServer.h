#pragma once
// An HTTP server for tests on 127.0.0.1 at a free port, answering on a thread of its own from StartListening
// until StopListening (or until it goes). Routes are set on it as on any httplib server, before it starts.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace platform::testing {

class LoopbackServer : public httplib::Server {
public:
    LoopbackServer() = default;
    ~LoopbackServer() override { StopListening(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Returns once the server answers.
    void StartListening() {
        port_ = bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { listen_after_bind(); });
        while (!is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Owners whose handlers use their own members stop it before those go.
    void StopListening() {
        if (!thread_.joinable()) return;
        stop();
        thread_.join();
    }
    // "http://127.0.0.1:<port>"
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int port_ = 0;
    std::thread thread_;
};

}  // namespace platform::testing
