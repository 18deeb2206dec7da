/*
 * Checks rendered sounds by measuring their samples, with no stored recordings to compare against.
 * A test builds a JSON description, has it read and rendered, then estimates pitch from zero
 * crossings and level from RMS over chosen windows. The helpers assume a rate of 22050 Hz, so
 * sample positions are seconds times that number. Levels are mostly compared as ratios or with
 * exact silence, because the mix is scaled to a peak and absolute sizes say little about one
 * layer.
 */
#include "sfxgen/synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sfxgen/sound_description.h"
#include "sfxgen/wav_file.h"

namespace sfxgen {
namespace {

// Goes through the real reader, so the JSON must pass its checks; "test.json" is only the file
// name given to it.
std::vector<float> RenderText(const std::string& json) {
    return Render(ReadSoundDescription(json, "test.json"));
}

// `layer` is one whole JSON object. `top` is spliced in before "layers", so when it is not empty
// it must end with a comma.
std::string OneLayer(const std::string& layer, const std::string& top = "") {
    return R"({"output": "a.wav", "sampleRate": 22050, )" + top + R"("layers": [)" + layer + "]}";
}

/// Upward zero crossings per second over [from, to) seconds.
double MeasuredFrequency(const std::vector<float>& s, double from, double to, int rate = 22050) {
    // The range must lie within `s`, since the indexes are not checked; tests assert the size
    // first where it matters.
    size_t a = static_cast<size_t>(from * rate), b = static_cast<size_t>(to * rate);
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        crossings += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
    return crossings / (to - from);
}

// `to` must be greater than `from`, as an empty range divides zero by zero.
double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

TEST(Synthesizer, EveryToneOscillatorPlaysItsFrequency) {
    for (const char* osc : {"sine", "square", "saw", "triangle"}) {
        SCOPED_TRACE(osc);
        auto s = RenderText(
            OneLayer(std::string(R"({"oscillator": ")") + osc + R"(", "frequency": 440, "length": 1})"));
        ASSERT_EQ(s.size(), 22050u);
        // Over one second a crossing is worth 1 Hz, so this allows a miscount of two.
        EXPECT_NEAR(MeasuredFrequency(s, 0.0, 1.0), 440.0, 2.0);
    }
}

TEST(Synthesizer, PitchSweepsFromStartToEnd) {
    // Average frequencies over the first, middle and last tenth of a one-second sweep from 200 to
    // 800 Hz: a straight line in Hz, or a straight line in octaves.
    struct Case {
        const char* sweep;
        double first, middle, last;
    };
    // Linear: 5% of the way is 200 + 600 * 0.05 = 230 Hz, and 95% is 770. Exponential: 200 *
    // 4^0.05 is about 214 Hz, halfway is 200 * 2 = 400, and 200 * 4^0.95 is about 746.
    for (const Case& c : {Case{"linear", 230.0, 500.0, 770.0}, Case{"exponential", 214.6, 400.5, 746.9}}) {
        SCOPED_TRACE(c.sweep);
        auto s = RenderText(OneLayer(std::string(R"({"oscillator": "sine", "frequency": 200,
            "frequencyEnd": 800, "length": 1, "sweep": ")") +
                                     c.sweep + "\"}"));
        // One crossing in a 0.1 s window is worth 10 Hz, so a tolerance of 12 lets the count be
        // off by one.
        EXPECT_NEAR(MeasuredFrequency(s, 0.0, 0.1), c.first, 12.0);
        EXPECT_NEAR(MeasuredFrequency(s, 0.45, 0.55), c.middle, 12.0);
        EXPECT_NEAR(MeasuredFrequency(s, 0.9, 1.0), c.last, 12.0);
    }
}

TEST(Synthesizer, LengthAndPeakFollowTheDescription) {
    auto s = RenderText(OneLayer(R"({"oscillator": "sine", "frequency": 300, "length": 0.2, "volume": 0.1})",
                                 R"("duration": 0.25, "peak": 0.5, )"));
    // 0.25 * 22050 is 5512.5, and lround takes the half away from zero.
    ASSERT_EQ(s.size(), 5513u);  // 0.25 s at 22050 Hz, rounded
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f, 1e-6f) << "the mix is scaled to the peak whatever the layer volumes";
    // The layer ends at sample 0.2 * 22050 = 4410, so a window from 4500 must be exactly silent.
    EXPECT_EQ(Rms(s, 4500, s.size()), 0.0) << "nothing after the layer's end";

    // The end is 0.1 + 0.3 = 0.4 s, which makes 8820 samples; the silent lead-in counts.
    auto fromLayers = RenderText(OneLayer(R"({"oscillator": "noise", "start": 0.1, "length": 0.3})"));
    EXPECT_EQ(fromLayers.size(), 8820u) << "without a duration the sound lasts until its last layer ends";
}

TEST(Synthesizer, EnvelopeShapesTheLevel) {
    auto s = RenderText(OneLayer(R"({"oscillator": "sine", "frequency": 500, "length": 1,
        "envelope": {"attack": 0.1, "decay": 0.2, "sustain": 0.5, "release": 0.3}})"));
    // Each window is 0.04 s wide, 20 cycles of 500 Hz, so the RMS hardly depends on where in a
    // cycle it begins.
    auto window = [&](double at) { return Rms(s, size_t((at - 0.02) * 22050), size_t((at + 0.02) * 22050)); };
    // The sustain runs from 0.3 to 0.7 s. Dividing by its level of 0.5 cancels the peak scaling:
    // the attack midpoint gives 0.5 / 0.5 = 1, the decay midpoint 0.75 / 0.5 = 1.5, and the
    // release midpoint 0.25 / 0.5 = 0.5.
    double held = window(0.5);
    EXPECT_NEAR(window(0.05) / held, 1.0, 0.1) << "halfway through the attack the ramp is at 0.5";
    EXPECT_NEAR(window(0.2) / held, 1.5, 0.1) << "halfway through the decay from 1 to 0.5";
    EXPECT_NEAR(window(0.85) / held, 0.5, 0.1) << "halfway through the release";
    EXPECT_LT(window(0.98), 0.15 * held);
    EXPECT_LT(std::abs(s.front()), 1e-6f);
}

TEST(Synthesizer, LayersMixAtTheirStarts) {
    // No sampleRate is given, so this relies on the default of 22050 matching the rate the helpers
    // use.
    auto s = RenderText(R"({"output": "a.wav", "duration": 1, "layers": [
        {"oscillator": "sine", "frequency": 300, "length": 0.4},
        {"oscillator": "sine", "frequency": 1200, "start": 0.6, "length": 0.4}]})");
    EXPECT_NEAR(MeasuredFrequency(s, 0.0, 0.4), 300.0, 5.0);
    // The gap runs from 0.4 to 0.6 s; the window stays 0.01 s clear of both edges.
    EXPECT_EQ(Rms(s, size_t(0.41 * 22050), size_t(0.59 * 22050)), 0.0);
    EXPECT_NEAR(MeasuredFrequency(s, 0.6, 1.0), 1200.0, 5.0);
}

TEST(Synthesizer, FiltersShapeNoise) {
    // `filter` is appended inside the layer object, so it starts with a comma or is empty. The
    // first 0.05 s is left out so that the filter's start does not count.
    auto crossings = [](const std::string& filter) {
        auto s = RenderText(OneLayer(R"({"oscillator": "noise", "length": 0.5)" + filter + "}"));
        return MeasuredFrequency(s, 0.05, 0.5);
    };
    double white = crossings("");
    double low = crossings(R"(, "filter": {"type": "lowpass", "cutoff": 500})");
    double high = crossings(R"(, "filter": {"type": "highpass", "cutoff": 6000})");
    double band = crossings(R"(, "filter": {"type": "bandpass", "cutoff": 1000, "q": 20})");
    EXPECT_LT(low, white / 4);
    EXPECT_GT(high, white);
    // With a q of 20 the band is about 1000 / 20 = 50 Hz wide, well inside the tolerance.
    EXPECT_NEAR(band, 1000.0, 150.0) << "a narrow band-pass rings near its centre";
}

TEST(Synthesizer, NoiseIsSeeded) {
    const std::string a = OneLayer(R"({"oscillator": "noise", "length": 0.1})", R"("seed": 7, )");
    const std::string b = OneLayer(R"({"oscillator": "noise", "length": 0.1})", R"("seed": 8, )");
    EXPECT_EQ(RenderText(a), RenderText(a));
    EXPECT_NE(RenderText(a), RenderText(b));
    // A held noise changes value only at its own rate.
    auto held = RenderText(OneLayer(R"({"oscillator": "noise", "frequency": 100, "length": 0.1})"));
    int changes = 0;
    for (size_t i = 1; i < held.size(); ++i)
        changes += held[i] != held[i - 1] ? 1 : 0;
    // Drawing 100 values a second for 0.1 s gives about ten values, and ten values have nine
    // changes between them, hence the margin of one.
    EXPECT_NEAR(changes, 10, 1);
}

TEST(Synthesizer, ALoopWrapsItsOverhangToTheStart) {
    // The second burst starts at 0.4 s and lasts 0.2 s in a 0.5 s loop: its last 0.1 s opens the file.
    auto s = RenderText(OneLayer(R"({"oscillator": "sine", "frequency": 441, "length": 0.2,
        "repeat": {"count": 2, "every": 0.4}})",
                                 R"("duration": 0.5, "loop": true, )"));
    // The overhang must not lengthen the file: 0.5 * 22050 = 11025.
    ASSERT_EQ(s.size(), 11025u);
    double wrapped = Rms(s, 0, size_t(0.09 * 22050));
    EXPECT_GT(wrapped, 0.3);
    // The first burst is over at 0.2 s and the second starts at 0.4 s, so this stretch lies
    // between them.
    EXPECT_EQ(Rms(s, size_t(0.3 * 22050), size_t(0.39 * 22050)), 0.0);
}

TEST(Synthesizer, AWholeLoopLayerJoinsWithoutAStep) {
    // 55 Hz, 90 Hz and a tremolo rate of 6 all fit whole cycles into one second, which the reader
    // demands of layers that fill a loop.
    auto s = RenderText(R"({"output": "a.wav", "duration": 1, "loop": true, "layers": [
        {"oscillator": "saw", "frequency": 55, "length": 1, "filter": {"type": "lowpass", "cutoff": 200, "q": 2}},
        {"oscillator": "sine", "frequency": 90, "length": 1, "tremolo": {"rate": 6, "depth": 0.8}}]})");
    double largestStep = 0.0;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, double(std::abs(s[i] - s[i - 1])));
    // The step from the last sample to the first is held against the largest step inside the
    // sound, with 1% to spare.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.01)
        << "the filter enters the loop as it leaves it, so the seam is a step like any other";
}

}  // namespace
}  // namespace sfxgen
