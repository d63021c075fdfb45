#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++), alive_(std::make_shared<int>(0)) {}

// A copy is a new object: new id, own life token.
Object::Object(const Object& other)
    : instanceId_(nextInstanceId++), name_(other.name_), alive_(std::make_shared<int>(0)) {}

Object& Object::operator=(const Object& other) {
    name_ = other.name_;
    return *this;
}

Object::~Object() = default;

}  // namespace engine
