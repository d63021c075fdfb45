/*
 * Turns type information and captured exceptions into readable text, with the functions that name
 * and describe failures all going through Demangle.
 */
#include "engine/core/Diagnostics.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {
std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the owner releases it with std::free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}
}  // namespace

std::string TypeName(const std::type_info& type) { return Demangle(type.name()); }

std::string ShortTypeName(const std::type_info& type) {
    std::string full = TypeName(type);
    // Drop template arguments' namespaces too little to matter here: cut at the last "::" before any '<'.
    auto angle = full.find('<');
    // Searching back from '<' keeps the arguments whole: "a::Box<b::C>" has '<' at 6 and "::" at
    // 1, giving "Box<b::C>".
    auto cut = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) return "no failure";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return TypeName(typeid(e)) + ": " + e.what();
    } catch (...) {
        // A thrown int or other non-std type has no what(), so only its type is reported.
        const std::type_info* t = abi::__cxa_current_exception_type();
        return t ? TypeName(*t) : std::string("unknown failure");
    }
}

std::string DescribeCurrentException() { return DescribeException(std::current_exception()); }

}  // namespace engine
