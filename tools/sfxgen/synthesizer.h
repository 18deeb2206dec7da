#pragma once
// Renders a sound description into samples: each layer's instances are made, filtered and mixed, a
// loop's overhang wraps to its start, and the mix is scaled to the description's peak. The noise is
// seeded, so the same description always gives the same samples.

#include <vector>

#include "sfxgen/sound_description.h"

namespace sfxgen {

/// Mono samples from -1 to 1. Throws engine::ContentError when the mix is silent.
std::vector<float> Render(const SoundDescription& description);

}  // namespace sfxgen
