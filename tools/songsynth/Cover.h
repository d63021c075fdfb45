#pragma once
// Cover pictures drawn from a song's plan: a sky in the song's colours, a striped sun and a road running to
// the horizon. RGB, size × size.
#include <vector>

#include "tools/songsynth/Song.h"

namespace songsynth {

std::vector<unsigned char> DrawCover(const SongPlan& plan, int size);

}  // namespace songsynth
