#pragma once
// Marks that registered types and members can carry (what C# code writes as attributes). Marks carry only
// information; code that looks for a kind of mark tests for it with dynamic_cast, so derived marks count too.
#include <memory>
#include <vector>

namespace engine::reflect {

class Attribute {
public:
    virtual ~Attribute() = default;
};

using Attributes = std::vector<std::shared_ptr<const Attribute>>;

}  // namespace engine::reflect
