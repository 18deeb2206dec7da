#pragma once
// A keyframed animation of local position, rotation and scale on named nodes below an animator,
// read from a clip file (format in docs/motion.md).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class ContentRoot;

enum class AnimatedProperty : std::uint8_t { Position, Rotation, Scale };

struct AnimationKey {
    float time = 0.0f;
    Vec3 value{0.0f};  // rotation keys hold Euler angles in degrees
};

struct AnimationTrack {
    /// Node below the animator's object: "" is the object itself, "a/b" a path of direct children,
    /// a plain name the descendant search.
    std::string node;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimationKey> keys;  // at least one, times strictly increasing

    /// The value at `time`: the first key's before it, the last key's after it, linear in between.
    /// Rotations blend their Euler angles, so a key of 360 after 0 is a whole turn.
    Vec3 Sample(float time) const;
    /// The same value; `segment` remembers the key pair last used, so a playing clip finds the pair
    /// for the next time without a search (any starting value is fine).
    Vec3 Sample(float time, std::size_t& segment) const {
        // The usual case inline: inside the clip and in the pair used last time.
        if (segment + 1 < keys.size() && time > keys.front().time && time < keys.back().time &&
            keys[segment].time <= time && time < keys[segment + 1].time)
            return Between(keys[segment], keys[segment + 1], time);
        return Search(time, segment);
    }

private:
    static Vec3 Between(const AnimationKey& a, const AnimationKey& b, float time) {
        float f = (time - a.time) / (b.time - a.time);
        return a.value + (b.value - a.value) * f;
    }
    Vec3 Search(float time, std::size_t& segment) const;
};

struct AnimationClip {
    /// A clip file with more tracks, or more keys in all, is refused: a hostile file cannot make a
    /// load hold an unbounded clip (the game's clips have a few dozen keys).
    static constexpr std::size_t kMaxTracks = 256;
    static constexpr std::size_t kMaxKeys = 65536;

    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    /// Parses a clip file's text; throws ContentError naming `file` and the JSON path of a fault.
    static AnimationClip Parse(const std::string& text, std::string_view file);
    /// The same, always through the JSON document (Parse reads plainly written clips without one).
    static AnimationClip ParseDocument(const std::string& text, std::string_view file);
    /// Loads a clip through the content root, keeping it for later loads of the same file.
    static std::shared_ptr<const AnimationClip> Load(const ContentRoot& content, std::string_view path);
};

}  // namespace engine
