#include "engine/core/Application.h"

#include "engine/core/Paths.h"

namespace engine {
std::string Application::persistentDataPath() { return Paths::DataDir(); }
}  // namespace engine
