#include "engine/core/Diagnostics.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}
}  // namespace

std::string TypeName(const std::type_info& type) { return Demangle(type.name()); }

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) return "no failure";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        const std::type_info* t = abi::__cxa_current_exception_type();
        return t ? TypeName(*t) : std::string("unknown failure");
    }
}

std::string DescribeCurrentException() { return DescribeException(std::current_exception()); }

}  // namespace engine
