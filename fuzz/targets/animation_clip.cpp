// An animation clip file: refused with a ContentError, or a clip whose tracks keep their promises.
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/core/content_root.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::AnimationClip clip;
    try {
        clip = engine::AnimationClip::Parse(text, "Fuzz.json");
    } catch (const engine::ContentError&) {
        return 0;
    }
    if (clip.name.empty())
        fuzz::Broken("a clip without a name");
    for (const engine::AnimationTrack& track : clip.tracks) {
        if (track.keys.empty())
            fuzz::Broken("a track without keys");
        for (std::size_t i = 1; i < track.keys.size(); ++i) {
            if (!(track.keys[i - 1].time < track.keys[i].time))
                fuzz::Broken("key times that do not increase");
        }
        if (track.keys.back().time > clip.length)
            fuzz::Broken("a key beyond the clip's length");
        track.Sample(clip.length * 0.5f);
    }
    return 0;
}
