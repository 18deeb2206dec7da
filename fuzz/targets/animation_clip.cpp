// An animation clip file: refused with a ContentError, or a clip whose tracks keep their promises.
// Plainly written clips are read straight from the text; every input is also read through the JSON
// document, and the two must agree to the bit, fault for fault.
#include <cstring>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/core/content_root.h"
#include "fuzz_support.h"

namespace {

struct Outcome {
    engine::AnimationClip clip;
    std::string fault;  // empty: read
};

// Turns a ContentError into a value, so that two readers' results can be compared afterwards.
// Other exceptions pass through and end the run.
template <class Read>
Outcome Try(Read read) {
    Outcome out;
    try {
        out.clip = read();
    } catch (const engine::ContentError& e) {
        out.fault = e.what();
        // An empty fault means success, so an error without a message would be taken for a clip
        // that was read.
        if (out.fault.empty())
            fuzz::Broken("a fault without a message");
    }
    return out;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal, and able to match a NaN with the same NaN,
// which == never does.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameClip(const engine::AnimationClip& a, const engine::AnimationClip& b) {
    if (a.name != b.name || !SameBits(a.length, b.length) || a.loop != b.loop ||
        a.tracks.size() != b.tracks.size())
        return false;
    // The sizes were compared first, so one index is in range for both clips; the order of tracks
    // and keys counts.
    for (std::size_t t = 0; t < a.tracks.size(); ++t) {
        const engine::AnimationTrack& x = a.tracks[t];
        const engine::AnimationTrack& y = b.tracks[t];
        if (x.node != y.node || x.property != y.property || x.keys.size() != y.keys.size())
            return false;
        for (std::size_t k = 0; k < x.keys.size(); ++k) {
            const engine::AnimationKey& p = x.keys[k];
            const engine::AnimationKey& q = y.keys[k];
            if (!SameBits(p.time, q.time) || !SameBits(p.value.x, q.value.x) ||
                !SameBits(p.value.y, q.value.y) || !SameBits(p.value.z, q.value.z))
                return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Both readers get the same file name, so a fault that quotes it can still match.
    const Outcome read = Try([&] { return engine::AnimationClip::Parse(text, "Fuzz.json"); });
    const Outcome viaDocument = Try([&] { return engine::AnimationClip::ParseDocument(text, "Fuzz.json"); });
    if (read.fault != viaDocument.fault)
        fuzz::Broken("the plain reader and the document disagree on a fault");
    // The faults are equal by now, so this one test covers both readers.
    if (!read.fault.empty())
        return 0;
    if (!SameClip(read.clip, viaDocument.clip))
        fuzz::Broken("the plain reader and the document read different clips");
    const engine::AnimationClip& clip = read.clip;
    if (clip.name.empty())
        fuzz::Broken("a clip without a name");
    for (const engine::AnimationTrack& track : clip.tracks) {
        if (track.keys.empty())
            fuzz::Broken("a track without keys");
        for (std::size_t i = 1; i < track.keys.size(); ++i) {
            // Negated rather than written as >=, so a NaN time fails too. Times 0, 0.5, 0.5 stop
            // at i = 2.
            if (!(track.keys[i - 1].time < track.keys[i].time))
                fuzz::Broken("key times that do not increase");
        }
        // The times are known to increase, so the last key is the latest and stands for the rest.
        if (track.keys.back().time > clip.length)
            fuzz::Broken("a key beyond the clip's length");
        // The result is dropped: sampling halfway only has to run without a crash.
        track.Sample(clip.length * 0.5f);
    }
    return 0;
}
