#include "meta/economy/MinerSystem.h"

engine::Routine MinerSystem::Mining() {
    // The box and its prizes come with the miner itself; until then the step ends at once.
    co_return;
}
