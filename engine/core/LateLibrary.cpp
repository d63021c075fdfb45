/*
 * Opens the library under a once flag at the first call of Symbol or failure, and keeps the handle
 * or the error text for later calls.
 */
#include "engine/core/LateLibrary.h"

#include <dlfcn.h>

namespace engine {

void* LateLibrary::Handle() {
    std::call_once(opened_, [this] {
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            failure_ = std::string(soname_) + " can't be opened (" + (why ? why : "unknown") + "); install " + package_;
        }
    });
    return handle_;
}

void* LateLibrary::Symbol(const char* name) {
    void* lib = Handle();
    // On Linux dlsym takes a null handle as RTLD_DEFAULT and would search what is already loaded.
    return lib ? dlsym(lib, name) : nullptr;
}

const std::string& LateLibrary::failure() {
    Handle();
    return failure_;
}

}  // namespace engine
