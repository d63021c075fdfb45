#pragma once
// The end-to-end tests run the built program and read what it printed.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app_testing {

struct RunResult {
    int code;
    std::string output;
};

// `environment` goes before the command (for example "ASAN_OPTIONS=detect_leaks=0").
inline RunResult Launch(const std::string& args, const std::string& environment = "") {
    std::string cmd = environment + (environment.empty() ? "" : " ") + std::string(TUNEWAY_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (pipe && fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A fresh folder for one test, named after the test and this process.
inline std::string TempDir(const std::string& prefix, const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / (prefix + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The display an Xvfb started with "-displayfd" writes on its pipe, read from the pipe's other end (which
// is closed here): ":N", or empty when none came within a minute.
inline std::string ReadDisplayName(int readFd) {
    std::string number;
    char c = 0;
    pollfd ready{readFd, POLLIN, 0};
    while (::poll(&ready, 1, 60000) == 1 && ::read(readFd, &c, 1) == 1 && c != '\n') number += c;
    ::close(readFd);
    return number.empty() ? std::string() : ":" + number;
}

}  // namespace app_testing
