#pragma once
// Readable names of types and failures for log lines.
#include <exception>
#include <string>
#include <typeinfo>

namespace engine {

// The demangled, namespace-qualified name of a type ("ZelkorGames::GameSystem::ApplicationController").
std::string TypeName(const std::type_info& type);
template <class T>
std::string TypeName(const T& object) {
    return TypeName(typeid(object));
}
// The type's own name without its namespaces ("ApplicationController").
std::string ShortTypeName(const std::type_info& type);

// The kind and message of a failure ("std::runtime_error: boom").
std::string DescribeException(const std::exception_ptr& error);
// The same for the failure being handled in the current catch block.
std::string DescribeCurrentException();

}  // namespace engine
