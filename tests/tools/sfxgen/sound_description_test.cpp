/*
 * Checks how JSON sound descriptions are read: one description that fills in the fields, then a
 * table of faulty ones with the message each must give. Faults arrive as a ContentError whose text
 * holds the file name, the path of the field inside the JSON and the reason. The table also pins
 * down the limits on lengths, levels and repeats, and the extra rules for sounds that loop.
 */
#include "sfxgen/sound_description.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/content_root.h"

namespace sfxgen {
namespace {

// Turns a rejected description into its message. Accepted input gives "no error", which contains
// none of the expected messages, so a fault that slips through fails its case. Exceptions of
// another type are not caught here and fail the test.
std::string ErrorOf(const std::string& json) {
    try {
        ReadSoundDescription(json, "Sounds/src/Bad.json");
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "no error";
}

TEST(SoundDescription, ReadsEveryField) {
    SoundDescription d = ReadSoundDescription(R"({"output": "Sounds/A.wav", "sampleRate": 44100,
        "duration": 0.5, "loop": true, "seed": 9, "peak": 0.7, "layers": [
        {"oscillator": "square", "frequency": 100, "frequencyEnd": 50, "sweep": "linear", "duty": 0.25,
         "start": 0.1, "length": 0.2, "volume": 0.5,
         "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.3, "release": 0.1, "curve": 2},
         "filter": {"type": "bandpass", "cutoff": 800, "cutoffEnd": 400, "q": 3},
         "tremolo": {"rate": 8, "depth": 0.4}, "repeat": {"count": 3, "every": 0.125}}]})",
                                              "A.json");
    EXPECT_EQ(d.output, "Sounds/A.wav");
    EXPECT_EQ(d.sampleRate, 44100);
    // 0.5 s at 44100 samples a second.
    EXPECT_EQ(d.SampleCount(), 22050);
    EXPECT_TRUE(d.loop);
    EXPECT_EQ(d.seed, 9u);
    ASSERT_EQ(d.layers.size(), 1u);
    const Layer& l = d.layers[0];
    EXPECT_EQ(l.oscillator, Oscillator::Square);
    EXPECT_EQ(l.sweep, Sweep::Linear);
    EXPECT_DOUBLE_EQ(*l.frequencyEnd, 50.0);
    EXPECT_DOUBLE_EQ(l.envelope.curve, 2.0);
    // An assertion that stops the test, because the next lines dereference the filter; the tremolo
    // is guarded in the same way.
    ASSERT_TRUE(l.filter);
    EXPECT_EQ(l.filter->type, FilterType::Bandpass);
    EXPECT_DOUBLE_EQ(l.filter->cutoffEnd, 400.0);
    ASSERT_TRUE(l.tremolo);
    EXPECT_DOUBLE_EQ(l.tremolo->depth, 0.4);
    EXPECT_EQ(l.repeatCount, 3);
    // The last of three repeats starts 2 x 0.125 = 0.25 s after the first, so the layer ends at
    // 0.55 s. The release lies inside the length and adds nothing. That end is past the 0.5 s
    // duration, which is accepted for this loop but is a fault in a sound that does not loop.
    EXPECT_DOUBLE_EQ(l.End(), 0.1 + 0.25 + 0.2);
}

TEST(SoundDescription, FaultsNameTheFileAndThePath) {
    // A valid beginning shared by most cases, left open so that each one appends the part holding
    // its fault.
    const std::string head = R"({"output": "a.wav", )";
    struct Case {
        std::string json;
        // A part of the expected text, so a case may leave out the file name in front or the
        // wording at the end.
        std::string message;
    };
    // Some messages carry derived numbers. Three envelope stages of 0.05 s take 0.15 s, more than
    // the 0.1 s layer; a start of 0.4 and a length of 0.2 end at 0.6 s; a start of 100 and a
    // length of 1 make 101 s. The cutoff case gives no sample rate, so its limit of 11025 Hz
    // implies a default of 22050.
    const Case cases[] = {
        {R"({"output": "a.wav", "layers": [}")", "Sounds/src/Bad.json"},
        {head + R"("layers": [{"oscillator": "sine", "frequency": "high", "length": 1}]})",
         "Sounds/src/Bad.json: /layers/0/frequency: expected a number"},
        {head + R"("layers": [{"oscillator": "sine", "frequency": 1, "length": 1},
                   {"oscillator": "sqare", "frequency": 1, "length": 1}]})",
         "Sounds/src/Bad.json: /layers/1/oscillator: unknown oscillator 'sqare' (one of sine, square, saw, "
         "triangle, noise)"},
        {head + R"("layers": [{"oscillator": 3, "length": 1}]})",
         "Sounds/src/Bad.json: /layers/0/oscillator: expected a string"},
        {head + R"("layers": [{"oscillator": "sine", "length": 1}]})",
         "/layers/0/frequency: is missing (every oscillator but noise needs one)"},
        {head + R"("layers": [{"oscillator": "noise"}]})", "/layers/0/length: is missing"},
        {head + R"("layers": []})", "Sounds/src/Bad.json: /layers: expected an array of at least one layer"},
        {R"({"layers": [{"oscillator": "noise", "length": 1}]})", "Sounds/src/Bad.json: /output: is missing"},
        {head + R"("layers": [{"oscillator": "noise", "length": 1, "volum": 1}]})",
         "Sounds/src/Bad.json: /layers/0/volum: unknown field"},
        {head + R"("layers": [{"oscillator": "noise", "length": 0.1,
                   "envelope": {"attack": 0.05, "decay": 0.05, "release": 0.05}}]})",
         "/layers/0/envelope/release: attack, decay and release take 0.15"},
        {head + R"("layers": [{"oscillator": "noise", "length": 1,
                   "filter": {"type": "notch", "cutoff": 100}}]})",
         "/layers/0/filter/type: unknown filter 'notch'"},
        {head +
             R"("layers": [{"oscillator": "noise", "length": 1, "filter": {"type": "lowpass", "cutoff": 12000}}]})",
         "/layers/0/filter/cutoff: 12000 Hz is not below half the sample rate (11025 Hz)"},
        {head + R"("duration": 0.5, "layers": [{"oscillator": "noise", "start": 0.4, "length": 0.2}]})",
         "/layers/0/length: the layer ends at 0.6 s, after the sound's 0.5 s"},
        {head + R"("layers": [{"oscillator": "noise", "length": 0.1, "repeat": {"count": 3}}]})",
         "/layers/0/repeat/every: is missing"},
        {head +
             R"("layers": [{"oscillator": "noise", "length": 0.1, "repeat": {"count": 1000000, "every": 1}}]})",
         "/layers/0/repeat/count: must be from 1 to 10000"},
        {head + R"("layers": [{"oscillator": "noise", "start": 100, "length": 1}]})",
         "Sounds/src/Bad.json: /duration: 101 s is longer than the longest sound, 60 s"},
        {head + R"("peak": 1.5, "layers": [{"oscillator": "noise", "length": 1}]})",
         "/peak: must be above 0"},
        {head + R"("loop": true, "layers": [{"oscillator": "noise", "length": 1}]})",
         "/duration: is missing (a loop needs its length)"},
        {head +
             R"("loop": true, "duration": 2, "layers": [{"oscillator": "sine", "frequency": 55.3, "length": 2}]})",
         "/layers/0/frequency: 55.3 Hz does not fit a whole number of cycles in the 2 s loop"},
        {head + R"("loop": true, "duration": 1, "layers": [{"oscillator": "noise", "length": 1,
                   "tremolo": {"rate": 2.5}}]})",
         "/layers/0/tremolo: a rate of 2.5 does not fit a whole number of cycles in the 1 s loop"},
        {head + R"("loop": true, "duration": 1, "layers": [{"oscillator": "noise", "length": 1,
                   "envelope": {"release": 0.2}}]})",
         "/layers/0/envelope: a layer that lasts the whole loop must keep one level"},
        {head + R"("loop": true, "duration": 1, "layers": [{"oscillator": "noise", "length": 0.1,
                   "repeat": {"count": 12, "every": 0.1}}]})",
         "/layers/0/repeat: the layer starts at 1.1 s, not within the 1 s loop"},
    };
    for (const Case& c : cases) {
        // Adds the JSON to a failure, since the cases share one assertion and could not be told
        // apart by its line.
        SCOPED_TRACE(c.json);
        // The streamed ErrorOf call runs only when the check fails, and then shows the message
        // that really came.
        EXPECT_NE(ErrorOf(c.json).find(c.message), std::string::npos) << ErrorOf(c.json);
    }
}

}  // namespace
}  // namespace sfxgen
