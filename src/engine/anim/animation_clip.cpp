/*
 * Reads animation clips from their files and samples their tracks at a given time. Parse first
 * tries PlainClipText, which walks the text directly; if that declines, ParseDocument starts
 * afresh through a JSON document and raises the faults. The two must accept the same values, since
 * a clip may come through either. Load puts two caches in front of Parse. Sampling depends on what
 * both readers enforce: at least one key per track, with finite and strictly increasing times.
 */
#include "engine/anim/animation_clip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>

#include "engine/core/content_root.h"
#include "engine/core/field_reader.h"
#include "engine/core/json_limits.h"
#include "engine/core/json_number.h"
#include "engine/core/scene_loader.h"

namespace engine {

using nlohmann::json;

// Starts from the first pair at every call, so a time beyond the second pair costs a binary
// search. A caller that plays a clip forward should keep its own segment and use the other
// overload.
Vec3 AnimationTrack::Sample(float time) const {
    std::size_t segment = 0;
    return Sample(time, segment);
}

// The two early returns for times at or outside the ends leave a time strictly between the first
// and last key. So there are at least two keys below that point, and upper_bound can land neither
// on the first key nor past the last, which keeps segment and segment + 1 in range.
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
    // With keys at 0, 1, 2 and 3 and segment 0, time 1.2 steps to pair 1. Time 2.5 is in neither
    // pair, so upper_bound finds the key at 3, index 3, and the pair is 2.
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

// A missing property reads as an empty string and ends in the same fault as an unknown one. No
// return follows Fail, so this relies on Fail throwing.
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
    // Checked before the subtraction and the reserve, so the budget cannot wrap and an oversized
    // list allocates no keys. After a track of 60000 keys 5536 remain, and a second track of 6000
    // is refused.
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
        // The types are tested before get, which would throw the JSON library's own exception on a
        // string instead of a ContentError with the key's path.
        if (!k.is_array() || k.size() != 4 ||
            !std::all_of(k.begin(), k.end(), [](const json& n) { return n.is_number(); })) {
            throw fault("expected [time, x, y, z]");
        }
        AnimationKey key{k[0].get<float>(), Vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())};
        // A number such as 1e39 fits a double but becomes infinity as a float, so the test is made
        // on the converted values.
        if (!std::isfinite(key.time) || !std::isfinite(key.value.x) || !std::isfinite(key.value.y) ||
            !std::isfinite(key.value.z)) {
            throw fault("a number too large for a key");
        }
        if (key.time < 0.0f)
            throw fault("a key time cannot be negative");
        // Equal times are refused too: Between divides by the difference of two neighbouring
        // times, and the binary search needs sorted keys.
        if (!keys.empty() && key.time <= keys.back().time)
            throw fault("key times must increase");
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

namespace {

// Reads a clip file written the plain way, as the game's are: the known fields once each with the
// values they want, strings of printable ASCII without escapes, nothing after the clip. It declines
// any other text, which the JSON document then reads or faults; what it reads is what the document
// gives, number for number (decimals rounded to the nearest double, then to float; whole numbers
// straight to float).
class PlainClipText {
public:
    // Holds pointers into the text rather than a copy, so the text must outlive the reader.
    explicit PlainClipText(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    // Returns false at the first thing it does not expect, possibly with the clip half filled. The
    // caller must then discard the clip, as Parse does.
    bool Read(AnimationClip& clip, std::string_view file) {
        bool hasName = false, hasLoop = false, hasLength = false, hasTracks = false;
        float length = 0.0f;
        if (!Take('{'))
            return false;
        do {
            std::string_view key;
            if (!String(key) || !Take(':'))
                return false;
            // The has flags make a repeated field fall through to the last branch, so a clip with
            // two names is declined rather than settled here.
            if (key == "name" && !hasName) {
                hasName = true;
                std::string_view name;
                if (!String(name))
                    return false;
                clip.name = name;
            } else if (key == "loop" && !hasLoop) {
                hasLoop = true;
                if (!Bool(clip.loop))
                    return false;
            } else if (key == "length" && !hasLength) {
                hasLength = true;
                if (!Number(length))
                    return false;
            } else if (key == "tracks" && !hasTracks) {
                hasTracks = true;
                if (!Tracks(clip.tracks))
                    return false;
            } else {
                return false;
            }
        } while (Take(','));
        if (!Take('}') || !hasTracks)
            return false;
        Space();
        if (at_ != end_)
            return false;
        // Same default as in ParseDocument: "anims/walk.json" without a name field becomes "walk".
        // A name that is present but empty is declined below, and the document path words the
        // fault.
        if (!hasName)
            clip.name = std::filesystem::path(std::string(file)).stem().string();
        if (clip.name.empty())
            return false;
        // Taking back() of the keys is valid because Keys reads one key before it looks for a
        // comma or the closing bracket, so a track that was accepted has at least one.
        float lastKey = 0.0f;
        for (const AnimationTrack& track : clip.tracks)
            lastKey = std::max(lastKey, track.keys.back().time);
        // Without a length field the clip ends at its last key. With keys up to 1.5, a length of 2
        // is accepted and a length of 1 is declined.
        clip.length = hasLength ? length : lastKey;
        return std::isfinite(clip.length) && clip.length >= 0.0f && !(lastKey > clip.length);
    }

private:
    bool Tracks(std::vector<AnimationTrack>& tracks) {
        if (!Take('['))
            return false;
        std::size_t keyBudget = AnimationClip::kMaxKeys;
        // Wants a track before it looks for the closing bracket, so an empty array is declined
        // here and left to ParseDocument, which accepts it.
        do {
            // Tested before the track is added, so a clip with exactly kMaxTracks tracks still
            // passes and one more is declined.
            if (tracks.size() == AnimationClip::kMaxTracks)
                return false;
            AnimationTrack& track = tracks.emplace_back();
            if (!Track(track, keyBudget))
                return false;
        } while (Take(','));
        return Take(']');
    }

    bool Track(AnimationTrack& track, std::size_t& keyBudget) {
        bool hasNode = false, hasProperty = false, hasKeys = false;
        if (!Take('{'))
            return false;
        do {
            std::string_view key;
            if (!String(key) || !Take(':'))
                return false;
            if (key == "node" && !hasNode) {
                hasNode = true;
                std::string_view node;
                if (!String(node))
                    return false;
                track.node = node;
            } else if (key == "property" && !hasProperty) {
                hasProperty = true;
                std::string_view property;
                if (!String(property))
                    return false;
                if (property == "position")
                    track.property = AnimatedProperty::Position;
                else if (property == "rotation")
                    track.property = AnimatedProperty::Rotation;
                else if (property == "scale")
                    track.property = AnimatedProperty::Scale;
                else
                    return false;
            } else if (key == "keys" && !hasKeys) {
                hasKeys = true;
                if (!Keys(track.keys, keyBudget))
                    return false;
            } else {
                return false;
            }
        } while (Take(','));
        // The node may be left out, which leaves it empty and so means the animator's own object.
        // ParseDocument has the same default.
        return Take('}') && hasProperty && hasKeys;
    }

    bool Keys(std::vector<AnimationKey>& keys, std::size_t& keyBudget) {
        if (!Take('['))
            return false;
        do {
            // The list's size is not known ahead as it is in ReadKeys, so the budget shared by the
            // clip's tracks is taken one key at a time.
            if (keyBudget == 0)
                return false;
            --keyBudget;
            AnimationKey key;
            if (!Take('[') || !Number(key.time) || !Take(',') || !Number(key.value.x) || !Take(',') ||
                !Number(key.value.y) || !Take(',') || !Number(key.value.z) || !Take(']'))
                return false;
            // The same rules as in ReadKeys, in one test, because a breach needs no wording here.
            // The first key has no predecessor to be compared with.
            if (!std::isfinite(key.time) || !std::isfinite(key.value.x) || !std::isfinite(key.value.y) ||
                !std::isfinite(key.value.z) || key.time < 0.0f ||
                (!keys.empty() && key.time <= keys.back().time))
                return false;
            keys.push_back(key);
        } while (Take(','));
        return Take(']');
    }

    void Space() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
            ++at_;
    }
    // On a mismatch only white space has been consumed, so a caller can try another character
    // next: a loop on Take(',') ends at the bracket or brace that the following Take then accepts.
    bool Take(char c) {
        Space();
        if (at_ == end_ || *at_ != c)
            return false;
        ++at_;
        return true;
    }

    // Gives a view into the text itself. That equals the string's value because a backslash, which
    // would start an escape, is declined; names with bytes outside ASCII are left to the document
    // as well.
    bool String(std::string_view& out) {
        if (!Take('"'))
            return false;
        const char* start = at_;
        while (at_ < end_ && *at_ != '"') {
            const unsigned char c = static_cast<unsigned char>(*at_);
            if (c == '\\' || c < 0x20 || c >= 0x7F)
                return false;
            ++at_;
        }
        if (at_ == end_)
            return false;
        out = std::string_view(start, static_cast<std::size_t>(at_ - start));
        ++at_;
        return true;
    }

    bool Bool(bool& out) {
        Space();
        // Matches the word as a prefix. In "truex" the x is left over, and the caller's next Take
        // declines it.
        const std::string_view rest(at_, static_cast<std::size_t>(end_ - at_));
        if (rest.starts_with("true")) {
            out = true;
            at_ += 4;
        } else if (rest.starts_with("false")) {
            out = false;
            at_ += 5;
        } else {
            return false;
        }
        return true;
    }

    bool Number(float& out) {
        Space();
        // Kept after the white space is skipped, because Decimal is given the number's first
        // character and its end.
        const char* start = at_;
        json_number::Scan number;
        if (!json_number::ScanNumber(at_, end_, number))
            return false;
        at_ = number.end;
        if (number.isFloat) {
            double value = 0.0;
            if (!json_number::Decimal(start, at_, value))
                return false;
            out = static_cast<float>(value);
            return true;
        }
        std::uint64_t magnitude = 0;
        if (!json_number::Magnitude(number, magnitude))
            return false;
        if (!number.negative) {
            out = static_cast<float>(magnitude);
        } else {
            // The bound lets the magnitude fit a signed 64-bit integer before it is negated: 5
            // becomes -5 and then -5.0. Zero stays a plain 0, since an integer has no negative
            // zero.
            if (magnitude > static_cast<std::uint64_t>(INT64_MAX))
                return false;
            out = static_cast<float>(-static_cast<std::int64_t>(magnitude));
        }
        return true;
    }

    const char* at_;
    const char* end_;
};

}  // namespace

AnimationClip AnimationClip::Parse(const std::string& text, std::string_view file) {
    AnimationClip clip;
    // The size is compared in bytes: a text of n bytes cannot hold more than n JSON values, so one
    // that passes is within the limit by values too. A longer text goes to ParseDocument.
    if (text.size() <= kMaxJsonValues && PlainClipText(text).Read(clip, file))
        return clip;
    return ParseDocument(text, file);
}

// Reads the tracks before the length, as the length defaults to the latest key time and is checked
// against it.
AnimationClip AnimationClip::ParseDocument(const std::string& text, std::string_view fileView) {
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
        // Must come before the move below, which takes the keys away. ReadKeys has refused an
        // empty list, so back() is valid.
        lastKey = std::max(lastKey, track.keys.back().time);
        clip.tracks.push_back(std::move(track));
    }

    clip.length = f.Float("length", lastKey);
    if (clip.length < 0.0f)
        f.Fail("length", "a clip length cannot be negative");
    if (!std::isfinite(clip.length))
        f.Fail("length", "a number too large for a clip length");
    // A length beyond the last key is fine: with a last key at 1.5 and a length of 2, sampling
    // gives the last value for the remaining half second.
    if (lastKey > clip.length)
        f.Fail("length", "a key lies beyond the clip's length");
    f.Finish();
    return clip;
}

// Looks up the path as written first, then the resolved file, and reads the file only if both
// miss. Entries are not removed, so a file changed on disk keeps its first clip for the rest of
// the run.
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
    // Parse runs before the entry is made, so a clip that throws leaves nothing in either cache
    // and is read again at the next request.
    if (it == cache.end())
        it = cache.emplace(key, std::make_shared<const AnimationClip>(Parse(content.ReadText(path), path)))
                 .first;
    // Two spellings of a path that resolve to one file get an entry each here but share the clip.
    byPath.emplace(std::string(path), it->second);
    return it->second;
}

}  // namespace engine
