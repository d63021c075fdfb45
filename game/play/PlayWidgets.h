#pragma once
// The scene widgets that move with the music, the rider or the finger, registered by name so scene and UI
// templates can carry them with their settings.
namespace engine {
class GameObject;
class Transform;
class World;
namespace reflect {
class TypeRegistry;
}
}  // namespace engine
class BPMController;
class Player;

void RegisterPlayWidgets(engine::reflect::TypeRegistry& r);

// The widgets of the start scene: in the lobby the star field turns and the skin page's rider spins under the
// finger; in the game the song's spectrum runs along the horizon, the rider's board leaves a trail and its
// water waves lean with its moves. `lobby`, `game` and `skinPreview` may be null.
void AddPlayWidgets(engine::World& world, engine::GameObject* lobby, engine::Transform* game,
                    engine::GameObject* skinPreview, Player* player, BPMController* beat);
