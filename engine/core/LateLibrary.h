#pragma once
// A shared library opened at its first use instead of being linked, so runs that never need it don't load it
// (and what it brings along) at start. Opened once for the process and kept open; safe from any thread.
#include <mutex>
#include <string>

namespace engine {

class LateLibrary {
public:
    // `soname` as the loader finds it; `package` is what to install when it is missing (named in failure()).
    LateLibrary(const char* soname, const char* package) : soname_(soname), package_(package) {}

    const char* soname() const { return soname_; }
    // The library's symbol `name`; null when the library can't be opened or lacks it.
    void* Symbol(const char* name);
    // Why the library can't be opened, in one line; empty once it is open (and before it was tried).
    const std::string& failure();

private:
    void* Handle();

    const char* soname_;
    const char* package_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string failure_;
};

}  // namespace engine
