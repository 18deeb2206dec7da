#include "engine/anim/animation_clip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/core/content_root.h"
#include "engine/core/field_reader.h"
#include "engine/core/scene_loader.h"

namespace engine {

using nlohmann::json;

Vec3 AnimationTrack::Sample(float time) const {
    std::size_t segment = 0;
    return Sample(time, segment);
}

Vec3 AnimationTrack::Search(float time, std::size_t& segment) const {
    if (keys.empty())
        return Vec3(0.0f);
    // A NaN time, which no pair holds, gets the first key's value as a time before it would.
    if (!(time > keys.front().time))
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The pair (a, b) with a.time <= time < b.time: the remembered one, the one after it, or a search.
    auto holds = [&](std::size_t i) {
        return i + 1 < keys.size() && keys[i].time <= time && time < keys[i + 1].time;
    };
    if (!holds(segment)) {
        if (holds(segment + 1)) {
            ++segment;
        } else {
            auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                         [](float t, const AnimationKey& k) { return t < k.time; });
            segment = static_cast<std::size_t>(next - keys.begin()) - 1;
        }
    }
    return Between(keys[segment], keys[segment + 1], time);
}

namespace {

AnimatedProperty ReadProperty(FieldReader& f) {
    std::string p = f.String("property", "");
    if (p == "position")
        return AnimatedProperty::Position;
    if (p == "rotation")
        return AnimatedProperty::Rotation;
    if (p == "scale")
        return AnimatedProperty::Scale;
    f.Fail("property", "expected \"position\", \"rotation\" or \"scale\"");
}

// `budget` is how many keys the clip may still hold; the track's keys are taken from it.
std::vector<AnimationKey> ReadKeys(FieldReader& f, const std::string& file, const std::string& path,
                                   std::size_t& budget) {
    const json& list = f.Raw("keys");
    std::string at = path + "/keys";
    if (!list.is_array() || list.empty())
        throw ContentError(file + ": " + at + ": expected a non-empty array of [time, x, y, z] keys");
    if (list.size() > budget) {
        throw ContentError(file + ": " + at + ": the clip holds more than " +
                           std::to_string(AnimationClip::kMaxKeys) + " keys, the limit for one clip");
    }
    budget -= list.size();
    std::vector<AnimationKey> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const json& k = list[i];
        // The key's path is spelt out only for a fault: a clip holds hundreds of keys.
        const auto fault = [&](const char* what) {
            return ContentError(file + ": " + at + "/" + std::to_string(i) + ": " + what);
        };
        if (!k.is_array() || k.size() != 4 ||
            !std::all_of(k.begin(), k.end(), [](const json& n) { return n.is_number(); })) {
            throw fault("expected [time, x, y, z]");
        }
        AnimationKey key{k[0].get<float>(), Vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())};
        if (!std::isfinite(key.time) || !std::isfinite(key.value.x) || !std::isfinite(key.value.y) ||
            !std::isfinite(key.value.z)) {
            throw fault("a number too large for a key");
        }
        if (key.time < 0.0f)
            throw fault("a key time cannot be negative");
        if (!keys.empty() && key.time <= keys.back().time)
            throw fault("key times must increase");
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

AnimationClip AnimationClip::Parse(const std::string& text, std::string_view fileView) {
    std::string file(fileView);
    json doc = ParseJsonText(text, file);
    FieldReader f(doc, file, "");
    AnimationClip clip;
    clip.name = f.String("name", std::filesystem::path(file).stem().string());
    if (clip.name.empty())
        f.Fail("name", "a clip needs a name");
    clip.loop = f.Bool("loop", false);

    const json& tracks = f.Raw("tracks");
    if (!tracks.is_array())
        f.Fail("tracks", "expected an array of tracks");
    if (tracks.size() > kMaxTracks) {
        f.Fail("tracks", std::to_string(tracks.size()) + " tracks, more than the limit of " +
                             std::to_string(kMaxTracks));
    }
    std::size_t keyBudget = kMaxKeys;
    float lastKey = 0.0f;
    for (size_t i = 0; i < tracks.size(); ++i) {
        std::string at = "/tracks/" + std::to_string(i);
        FieldReader tf(tracks[i], file, at);
        AnimationTrack track;
        track.node = tf.String("node", "");
        track.property = ReadProperty(tf);
        track.keys = ReadKeys(tf, file, at, keyBudget);
        tf.Finish();
        lastKey = std::max(lastKey, track.keys.back().time);
        clip.tracks.push_back(std::move(track));
    }

    clip.length = f.Float("length", lastKey);
    if (clip.length < 0.0f)
        f.Fail("length", "a clip length cannot be negative");
    if (!std::isfinite(clip.length))
        f.Fail("length", "a number too large for a clip length");
    if (lastKey > clip.length)
        f.Fail("length", "a key lies beyond the clip's length");
    f.Finish();
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const ContentRoot& content, std::string_view path) {
    // Keyed by the resolved file, so two content roots never share an entry.
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> cache;
    // The same clips by root, then path as written: resolving is a function of the two words alone,
    // and an animator asks for its clips on every instance.
    using ByPath = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;
    static std::map<std::string, ByPath, std::less<>> byRoot;
    auto root = byRoot.find(content.root().native());
    if (root == byRoot.end())
        root = byRoot.emplace(content.root().native(), ByPath{}).first;
    ByPath& byPath = root->second;
    if (auto known = byPath.find(path); known != byPath.end())
        return known->second;
    std::string key = content.Resolve(path).string();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, std::make_shared<const AnimationClip>(Parse(content.ReadText(path), path)))
                 .first;
    byPath.emplace(std::string(path), it->second);
    return it->second;
}

}  // namespace engine
