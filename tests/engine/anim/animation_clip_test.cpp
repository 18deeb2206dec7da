/*
 * Checks AnimationClip from JSON text to sampled value: parsing, defaults, blending between keys,
 * fault messages, size limits and loading through a ContentRoot. Most tests hand a text straight
 * to AnimationClip::Parse, so they need no files; two read from disk, one of them the game's own
 * clips and the other a clip it writes itself. Parse and ParseDocument are held to the same result
 * on every text compared, down to the float bits and the wording of a fault. Faults arrive as
 * ContentError, whose message must name the file and the place inside it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/core/content_root.h"

namespace engine {
namespace {

TEST(AnimationClip, ParsesTracksAndSamplesBetweenKeys) {
    AnimationClip clip = AnimationClip::Parse(R"({
        "name": "Wave", "length": 2, "loop": true,
        "tracks": [
            {"node": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 0, 90], [2, 0, 0, 360]]},
            {"node": "", "property": "position", "keys": [[0.5, 1, 2, 3]]}
        ]})",
                                              "Wave.json");
    EXPECT_EQ(clip.name, "Wave");
    EXPECT_FLOAT_EQ(clip.length, 2.0f);
    EXPECT_TRUE(clip.loop);
    ASSERT_EQ(clip.tracks.size(), 2u);
    const AnimationTrack& arm = clip.tracks[0];
    EXPECT_EQ(arm.property, AnimatedProperty::Rotation);
    // Halfway between the keys at 0 and 1, so z is half of 90. The next line is halfway from 90 to
    // 360: 90 + 0.5 * 270 = 225.
    EXPECT_FLOAT_EQ(arm.Sample(0.5f).z, 45.0f);
    EXPECT_FLOAT_EQ(arm.Sample(1.5f).z, 225.0f);  // Euler keys blend, so 90 -> 360 turns the long way
    // Times outside the keys do not extrapolate: before the first key its value holds, after the
    // last key the last value holds, even though this clip loops. Wrapping the time is not the
    // track's work.
    EXPECT_FLOAT_EQ(arm.Sample(-1.0f).z, 0.0f);
    EXPECT_FLOAT_EQ(arm.Sample(5.0f).z, 360.0f);
    EXPECT_EQ(clip.tracks[1].Sample(0.0f), Vec3(1, 2, 3));  // one key: a constant
}

// The second argument of Sample is a starting hint that the caller keeps between calls. It may
// save a search but must never change the value, which is what the three-way comparison below pins
// down.
TEST(AnimationClip, SamplingWithARememberedKeyPairGivesTheSameValues) {
    AnimationTrack track;
    track.keys = {
        {0.0f, {0, 0, 0}}, {0.25f, {10, 0, 0}}, {0.5f, {10, 40, 0}}, {1.0f, {0, 0, -90}}, {1.2f, {5, 5, 5}}};
    // Forward in frame steps, across a wrap, backwards, jumps, exact key times and outside the keys.
    const float times[] = {0.0f, 0.016f, 0.25f, 0.26f, 0.49f, 0.5f, 0.9f,  1.05f, 1.19f, 0.01f,  0.3f,
                           1.1f, 0.2f,   0.6f,  0.55f, 1.2f,  2.0f, -1.0f, 0.75f, 1.0f,  0.999f, 0.0001f};
    // Carried through the whole loop, so each time starts from whatever the time before left here.
    // That makes the order of the times matter: it is what produces the stale hints after a wrap
    // or a jump.
    std::size_t segment = 0;
    for (float t : times) {
        SCOPED_TRACE(t);
        // Set anew for each time, so this call always starts from the same hint, 3, the pair from
        // 1.0 to 1.2, wherever the time really lies.
        std::size_t fresh = 3;
        Vec3 expected = track.Sample(t, fresh);
        EXPECT_EQ(track.Sample(t, segment), expected);
        EXPECT_EQ(track.Sample(t), expected);
    }
    EXPECT_EQ(track.Sample(0.5f, segment), Vec3(10, 40, 0));  // a key's own time gives that key
    // A quarter of the way from the key at 0.5 to the key at 1.0: x = 10 - 2.5, y = 40 - 10, z =
    // -22.5.
    EXPECT_EQ(track.Sample(0.625f, segment), Vec3(7.5f, 30, -22.5f));
    // A NaN time lies in no pair: it gets the first key's value, whatever pair was kept.
    for (std::size_t kept : {std::size_t{0}, std::size_t{3}, std::size_t{4}}) {
        // Reset before each call, since the call may change it. With five keys the pairs start at
        // 0 to 3, so 4 is a hint that starts no pair. Every comparison with NaN is false, so range
        // checks alone would not settle which key answers.
        segment = kept;
        EXPECT_EQ(track.Sample(std::numeric_limits<float>::quiet_NaN(), segment), Vec3(0, 0, 0));
    }
}

// Both readings of a text, the clip they give to the bit or the fault they report.
std::string Reading(const std::string& text, bool document) {
    try {
        // Both readings get the same file name, so a fault message can differ only through the
        // reading itself.
        const AnimationClip clip = document ? AnimationClip::ParseDocument(text, "Clip.json")
                                            : AnimationClip::Parse(text, "Clip.json");
        std::ostringstream out;
        // Floats are written as their bit patterns because == and rounded decimals hide
        // differences: 0.0 and -0.0 compare equal, yet give 0 and 2147483648 here.
        auto bits = [&](float v) { out << std::bit_cast<std::uint32_t>(v) << ' '; };
        out << clip.name << ' ' << clip.loop << ' ';
        bits(clip.length);
        for (const AnimationTrack& track : clip.tracks) {
            out << '[' << track.node << ' ' << static_cast<int>(track.property) << ' ';
            for (const AnimationKey& key : track.keys) {
                bits(key.time);
                for (int i = 0; i < 3; ++i)
                    bits(key.value[i]);
            }
            out << ']';
        }
        return out.str();
    } catch (const ContentError& e) {
        // A fault becomes part of the result, so two readings agree only if both refuse the text
        // with the same message. Other exception types are not caught and fail the test.
        return std::string("fault: ") + e.what();
    }
}

// The plain reading of a clip gives what the JSON document gives: the game's own clips, and texts
// it must leave to the document (or read the same way): numbers of every form, signed zeros, fields
// doubled, unknown, misplaced or missing, escapes and other characters, and faults.
TEST(AnimationClip, PlainReadingGivesWhatTheDocumentGives) {
    int read = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(RW_SOURCE_DIR) / "content/Assets/GameMain/Animations")) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        const std::string plain = Reading(text, false);
        EXPECT_EQ(plain, Reading(text, true));
        // Searching with rfind from position 0 matches only at the start, so this asks that the
        // result does not begin with "fault". Without it, a shipped clip that both readings refuse
        // would pass the comparison above.
        EXPECT_EQ(plain.rfind("fault", 0), std::string::npos) << plain;
        ++read;
    }
    // Guards against a vacuous pass: if the folder held no clips, the loop would check nothing.
    EXPECT_GT(read, 20);
    const std::string track =
        R"({"node": "A", "property": "rotation", "keys": [[0, 1, 2, 3], [0.5, -0.0, -0, 1e2]]})";
    // Several numbers depend on the route taken to float. 16777217 is 2^24 + 1, which a float
    // cannot hold. 9007199791611905 is 2^53 + 2^29 + 1, just above the midpoint of two floats:
    // converted directly it rounds up, but by way of double the final 1 is lost and the tie rounds
    // down to 2^53. Others sit at or past the 64-bit integer limits, or beyond what float or
    // double can hold.
    const std::vector<std::string> texts = {
        R"({"name": "Wave", "length": 1, "loop": true, "tracks": [)" + track + "]}",
        "\n\t{ \"tracks\" :[" + track + "] , \"loop\":false}\r\n",
        R"({"tracks": [{"property": "scale", "keys": [[1e-3, 0.1, 0.2, 0.30000001192092896], [2E+0, 16777217, -16777217, 1.5e-45], [3, 1e23, 0.1e-21, 123456789012345678e-3]]}]})",
        R"({"tracks": [{"property": "scale", "keys": [[0, 9007199254740993, 9007199791611905, -9007199791611905]]}]})",
        R"({"tracks": [{"property": "scale", "keys": [[0, -9223372036854775808, 18446744073709551616, 0]]}]})",
        R"({"tracks": [{"property": "scale", "keys": [[0, 1e39, 0, 0]]}]})",
        R"({"tracks": [{"property": "scale", "keys": [[0, 1e-400, 0, 0]]}]})",
        R"({"tracks": [{"property": "scale", "keys": [[0, 01, 0, 0]]}]})",
        R"({"tracks": [{"property": "scale", "keys": [[-0, 1, 0, 0]]}]})",
        R"({"tracks": [{"property": "scale", "keys": [[-0.0, 1, 0, 0]]}]})",
        R"({"tracks": [{"property": "scale", "keys": [[0.5, 1, 0, 0], [0.5, 1, 0, 0]]}]})",
        R"({"tracks": [{"property": "scale", "keys": [[0, 1, 0]]}]})",
        R"({"tracks": [{"property": "scale", "keys": []}]})",
        R"({"tracks": []})",
        R"({"tracks": [)" + track + "], \"length\": 0.25}",
        R"({"tracks": [)" + track + "], \"length\": -1}",
        R"({"tracks": [)" + track + "], \"length\": null}",
        R"({"tracks": [)" + track + "], \"name\": \"\"}",
        R"({"tracks": [)" + track + "], \"name\": \"Wa\\u0076e\"}",
        R"({"tracks": [)" + track + "], \"name\": \"Wäve\"}",
        R"({"tracks": [)" + track + "], \"name\": \"A\", \"name\": \"B\"}",
        R"({"tracks": [)" + track + "], \"speed\": 1}",
        R"({"tracks": [)" + track + "], \"loop\": 1}",
        R"({"tracks": [)" + track + "],}",
        R"({"tracks": [)" + track + "]} x",
        R"({"tracks": [{"node": "A", "property": "spin", "keys": [[0, 1, 2, 3]]}]})",
        R"({"tracks": [{"node": "A", "keys": [[0, 1, 2, 3]]}]})",
        R"({"tracks": [{"node": "A", "property": "scale", "keys": [[0, 1, 2, 3]], "ease": "in"}]})",
        R"({"tracks": [{"node": 3, "property": "scale", "keys": [[0, 1, 2, 3]]}]})",
        R"({"tracks": [{"node": "A", "property": "scale", "keys": [[0, 1, 2, 3]]})",
    };
    // Only agreement is asked here, not whether a text loads. What must be refused, and where, is
    // listed in FaultsNameTheFileAndThePlace.
    for (const std::string& text : texts)
        EXPECT_EQ(Reading(text, false), Reading(text, true)) << text;
}

// The name comes from the file name without its folders and extension, the length from the time of
// the last key, and loop is false when absent.
TEST(AnimationClip, LengthDefaultsToTheLastKeyAndNameToTheFile) {
    AnimationClip clip = AnimationClip::Parse(
        R"({"tracks": [{"node": "A", "property": "scale", "keys": [[0, 1, 1, 1], [0.75, 2, 2, 2]]}]})",
        "Assets/GameMain/Animations/Pulse.json");
    EXPECT_EQ(clip.name, "Pulse");
    EXPECT_FLOAT_EQ(clip.length, 0.75f);
    EXPECT_FALSE(clip.loop);
}

TEST(AnimationClip, FaultsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* where;
    };
    // Places are JSON pointers counted from 0, so /tracks/0/keys/1 is the second key, refused
    // because its time does not come after the first one's. A length shorter than the last key is
    // blamed on /length. A text that is not JSON has no such path and gives the line number
    // instead. 1e39 is valid JSON but exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"tracks": [{"node": "A", "property": "colour", "keys": [[0, 1, 1, 1]]}]})",
         "Bad.json: /tracks/0/property"},
        {R"({"tracks": [{"node": "A", "property": "scale", "keys": []}]})", "Bad.json: /tracks/0/keys"},
        {R"({"tracks": [{"node": "A", "property": "scale", "keys": [[0, 1, 1]]}]})",
         "Bad.json: /tracks/0/keys/0"},
        {R"({"tracks": [{"node": "A", "property": "scale", "keys": [[0, 1, 1, 1], [0, 2, 2, 2]]}]})",
         "Bad.json: /tracks/0/keys/1"},
        {R"({"tracks": [{"node": "A", "property": "scale", "keys": [[-1, 1, 1, 1]]}]})",
         "Bad.json: /tracks/0/keys/0"},
        {R"({"length": 1, "tracks": [{"node": "A", "property": "scale", "keys": [[2, 1, 1, 1]]}]})",
         "Bad.json: /length"},
        {R"({"tracks": [{"node": "A", "property": "scale", "keys": [[0, 1, 1, 1]], "ease": 1}]})",
         "Bad.json: /tracks/0/ease"},
        {R"({"tracks": {}})", "Bad.json: /tracks"},
        {R"({"tracks": [], "loop": "yes"})", "Bad.json: /loop"},
        {R"({"tracks": [}})", "Bad.json:1:"},
        {R"({"tracks": [{"node": "A", "property": "scale", "keys": [[0, 1e39, 1, 1]]}]})",
         "Bad.json: /tracks/0/keys/0"},
        {R"({"length": 1e39, "tracks": []})", "Bad.json: /length"},
    };
    for (const Case& c : cases) {
        try {
            AnimationClip::Parse(c.text, "Bad.json");
            // Reached only when Parse returns without throwing. It records a failure and goes on,
            // so one accepted text does not hide the remaining cases.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos)
                << c.text << "\n  gave: " << e.what();
        }
    }
}

// A clip's size is bounded by limits of its own, not only by the file size.
TEST(AnimationClip, RefusesMoreTracksOrKeysThanTheLimits) {
    // Key times count up from 0 because times must increase within a track; two keys give
    // "[0,0,0,0],[1,0,0,0]". Every track repeats the same keys, so the clip's total is tracks *
    // keysPerTrack.
    auto clipOf = [](std::size_t tracks, std::size_t keysPerTrack) {
        std::string keys;
        for (std::size_t k = 0; k < keysPerTrack; ++k)
            keys += (k ? ",[" : "[") + std::to_string(k) + ",0,0,0]";
        std::string text = R"({"tracks": [)";
        for (std::size_t t = 0; t < tracks; ++t)
            text +=
                std::string(t ? "," : "") + R"({"node": "A", "property": "scale", "keys": [)" + keys + "]}";
        return text + "]}";
    };
    struct Case {
        std::size_t tracks, keysPerTrack;
        const char* where;  // nullptr: loads
    };
    // Each limit is tried at its exact value, which loads, and one above, which does not. The last
    // row shows that keys are counted over the whole clip: two tracks of 32769 keys are each well
    // under 65536 but make 65538, and the fault names the second track, where the sum passes the
    // limit. The messages spell out 256 and 65536, so a change to either constant must be made
    // here too.
    const Case cases[] = {
        {AnimationClip::kMaxTracks, 1, nullptr},
        {AnimationClip::kMaxTracks + 1, 1, "Big.json: /tracks: 257 tracks, more than the limit of 256"},
        {1, AnimationClip::kMaxKeys, nullptr},
        {1, AnimationClip::kMaxKeys + 1, "Big.json: /tracks/0/keys: the clip holds more than 65536 keys"},
        {2, AnimationClip::kMaxKeys / 2 + 1, "Big.json: /tracks/1/keys: the clip holds more than 65536 keys"},
    };
    for (const Case& c : cases) {
        const std::string text = clipOf(c.tracks, c.keysPerTrack);
        if (!c.where) {
            EXPECT_EQ(AnimationClip::Parse(text, "Big.json").tracks.size(), c.tracks);
            continue;
        }
        try {
            AnimationClip::Parse(text, "Big.json");
            ADD_FAILURE() << "accepted " << c.tracks << " tracks of " << c.keysPerTrack << " keys";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

TEST(AnimationClip, LoadsThroughTheContentRootAndRefusesClimbingPaths) {
    auto dir = std::filesystem::temp_directory_path() / "rw_anim_clip_test";
    std::filesystem::create_directories(dir / "Anims");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(dir / "Anims" / "Spin.json") << R"({"name": "Spin", "loop": true, "length": 1,
              "tracks": [{"node": "", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 360, 0]]}]})";
    ContentRoot content(dir);
    auto a = AnimationClip::Load(content, "Anims/Spin.json");
    auto b = AnimationClip::Load(content, "Anims/Spin.json");
    EXPECT_EQ(a, b);  // kept, not read twice
    EXPECT_EQ(a->name, "Spin");
    EXPECT_THROW(AnimationClip::Load(content, "../Spin.json"), ContentError);
    EXPECT_THROW(AnimationClip::Load(content, "Anims/Missing.json"), ContentError);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
