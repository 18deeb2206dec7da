/*
 * Turns JSON text into a checked SoundDescription in two passes. The first reads the top-level
 * fields and then each layer with its nested objects, checking values on their own. The second
 * compares the layers with the sound's duration, or works the duration out from them when none was
 * given. Loops get stricter checks, because their end has to meet their start. The code relies on
 * FieldReader::Fail not returning, so whatever follows a check can count on it.
 */
#include "sfxgen/sound_description.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/content_root.h"
#include "engine/core/field_reader.h"
#include "engine/core/scene_loader.h"

namespace sfxgen {
namespace {

using engine::FieldReader;
using nlohmann::json;

// Small enough to ignore rounding in decimal seconds, far below one sample.
constexpr double kTimeSlack = 1e-9;
// Game sounds are short; a longer one is a typing slip that would fill memory.
constexpr double kLongestSound = 60.0;
// Limits the work for one layer. The length limit does not do this, because `every` may be as
// small as one likes above 0.
constexpr int kMostRepeats = 10000;

// A null value gives the fallback; a value of another type is a fault, not a reason to fall back.
double Number(FieldReader& f, std::string_view key, double fallback) {
    const json& v = f.Raw(key);
    if (v.is_null())
        return fallback;
    if (!v.is_number())
        f.Fail(key, "expected a number");
    return v.get<double>();
}

// Callers pass the result on to Positive or AudibleFrequency, which refuse the fallback of 0.
double Required(FieldReader& f, std::string_view key) {
    if (!f.Has(key))
        f.Fail(key, "is missing");
    return Number(f, key, 0.0);
}

double AtLeast(FieldReader& f, std::string_view key, double fallback, double low) {
    double v = Number(f, key, fallback);
    if (v < low)
        f.Fail(key, fmt::format("must be at least {:g}", low));
    return v;
}

// Takes a value already read, so it can wrap either Number or Required; `key` only places the
// message.
double Positive(FieldReader& f, std::string_view key, double v) {
    if (!(v > 0.0))
        f.Fail(key, "must be above 0");
    return v;
}

double Fraction(FieldReader& f, std::string_view key, double fallback) {
    double v = Number(f, key, fallback);
    if (v < 0.0 || v > 1.0)
        f.Fail(key, "must be from 0 to 1");
    return v;
}

// Half the sample rate is the highest frequency samples can carry. At 22050 Hz the limit is 11025,
// and 11025 itself is refused.
double AudibleFrequency(FieldReader& f, std::string_view key, double v, int sampleRate) {
    Positive(f, key, v);
    if (v >= sampleRate / 2.0)
        f.Fail(key, fmt::format("{:g} Hz is not below half the sample rate ({:g} Hz)", v, sampleRate / 2.0));
    return v;
}

Oscillator ReadOscillator(FieldReader& f) {
    if (!f.Has("oscillator"))
        f.Fail("oscillator", "is missing");
    std::string name = f.String("oscillator", "");
    if (name == "sine")
        return Oscillator::Sine;
    if (name == "square")
        return Oscillator::Square;
    if (name == "saw")
        return Oscillator::Saw;
    if (name == "triangle")
        return Oscillator::Triangle;
    if (name == "noise")
        return Oscillator::Noise;
    // No return follows, because Fail throws.
    f.Fail("oscillator",
           fmt::format("unknown oscillator '{}' (one of sine, square, saw, triangle, noise)", name));
}

Envelope ReadEnvelope(FieldReader f, double length) {
    Envelope e;
    e.attack = AtLeast(f, "attack", 0.0, 0.0);
    e.decay = AtLeast(f, "decay", 0.0, 0.0);
    e.sustain = Fraction(f, "sustain", 1.0);
    e.release = AtLeast(f, "release", 0.0, 0.0);
    e.curve = Positive(f, "curve", Number(f, "curve", 1.0));
    f.Finish();
    // The sustain holds for whatever time is left, so the three stages may fill the layer but not
    // exceed it. The slack matters: 0.1 + 0.2 in doubles is slightly more than 0.3, and a 0.3 s
    // layer with those stages would otherwise be refused.
    if (e.attack + e.decay + e.release > length + kTimeSlack)
        f.Fail("release", fmt::format("attack, decay and release take {:g} s, longer than the layer's {:g} s",
                                      e.attack + e.decay + e.release, length));
    return e;
}

Filter ReadFilter(FieldReader f, int sampleRate) {
    Filter filter;
    if (!f.Has("type"))
        f.Fail("type", "is missing");
    std::string type = f.String("type", "");
    if (type == "lowpass")
        filter.type = FilterType::Lowpass;
    else if (type == "highpass")
        filter.type = FilterType::Highpass;
    else if (type == "bandpass")
        filter.type = FilterType::Bandpass;
    else
        f.Fail("type", fmt::format("unknown filter '{}' (one of lowpass, highpass, bandpass)", type));
    filter.cutoff = AudibleFrequency(f, "cutoff", Required(f, "cutoff"), sampleRate);
    // Falls back to the cutoff just read, so `cutoff` has to be read first; without an end value
    // the filter does not sweep.
    filter.cutoffEnd = AudibleFrequency(f, "cutoffEnd", Number(f, "cutoffEnd", filter.cutoff), sampleRate);
    filter.q = Positive(f, "q", Number(f, "q", filter.q));
    f.Finish();
    return filter;
}

Tremolo ReadTremolo(FieldReader f) {
    Tremolo t;
    t.rate = Positive(f, "rate", Required(f, "rate"));
    // A tremolo object without a depth gets 0.5, not the struct's own default of 0.
    t.depth = Fraction(f, "depth", 0.5);
    f.Finish();
    return t;
}

Layer ReadLayer(FieldReader f, int sampleRate) {
    Layer layer;
    // Read first, because whether a frequency is required depends on the oscillator.
    layer.oscillator = ReadOscillator(f);
    if (f.Has("frequency"))
        layer.frequency = AudibleFrequency(f, "frequency", Number(f, "frequency", 0.0), sampleRate);
    else if (layer.oscillator != Oscillator::Noise)
        f.Fail("frequency", "is missing (every oscillator but noise needs one)");
    if (f.Has("frequencyEnd")) {
        // Only noise can get here without a frequency.
        if (!layer.frequency)
            f.Fail("frequencyEnd", "needs a frequency to sweep from");
        layer.frequencyEnd = AudibleFrequency(f, "frequencyEnd", Number(f, "frequencyEnd", 0.0), sampleRate);
    }
    std::string sweep = f.String("sweep", "exponential");
    if (sweep == "linear")
        layer.sweep = Sweep::Linear;
    else if (sweep != "exponential")
        f.Fail("sweep", fmt::format("unknown sweep '{}' (linear or exponential)", sweep));
    layer.duty = Number(f, "duty", 0.5);
    // Both ends are excluded, since a square wave at 0 or 1 would never change level. The check
    // applies whatever the oscillator.
    if (!(layer.duty > 0.0 && layer.duty < 1.0))
        f.Fail("duty", "must be between 0 and 1");
    layer.start = AtLeast(f, "start", 0.0, 0.0);
    layer.length = Positive(f, "length", Required(f, "length"));
    layer.volume = AtLeast(f, "volume", 1.0, 0.0);
    // Comes after `length`, which the envelope's stages are checked against.
    if (f.Has("envelope"))
        layer.envelope = ReadEnvelope(f.Child("envelope"), layer.length);
    if (f.Has("filter"))
        layer.filter = ReadFilter(f.Child("filter"), sampleRate);
    if (f.Has("tremolo"))
        layer.tremolo = ReadTremolo(f.Child("tremolo"));
    if (f.Has("repeat")) {
        FieldReader r = f.Child("repeat");
        layer.repeatCount = r.Int("count", 1);
        if (layer.repeatCount < 1 || layer.repeatCount > kMostRepeats)
            r.Fail("count", fmt::format("must be from 1 to {}", kMostRepeats));
        // A single play has no spacing, so `every` is required only from a count of 2 and is
        // passed over otherwise.
        if (layer.repeatCount > 1)
            layer.repeatEvery = Positive(r, "every", Required(r, "every"));
        else
            r.Skip("every");
        r.Finish();
    }
    f.Finish();
    return layer;
}

// The tolerance grows with the number of cycles, as rounding error does. 55 Hz over 1 s gives 55
// cycles and passes; 441 Hz over 0.5 s gives 220.5 and fails.
bool WholeCycles(double rate, double seconds) {
    double cycles = rate * seconds;
    return std::abs(cycles - std::round(cycles)) < 1e-6 * std::max(1.0, cycles);
}

/// A layer that lasts the whole loop must end as it starts, or the loop clicks where it joins.
void CheckSeamless(FieldReader& f, const Layer& layer, double duration) {
    // Together with the limit on the last start, this keeps every play's end within two loop
    // lengths, so an overhang wraps round only once.
    if (layer.length > duration + kTimeSlack)
        f.Fail("length", fmt::format("{:g} s is longer than the {:g} s loop", layer.length, duration));
    // The start of the last play is tested, not its end, because a tail may run past the loop. Two
    // plays 0.4 s apart in a 0.5 s loop pass, even if each lasts 0.2 s.
    double lastStart = layer.start + (layer.repeatCount - 1) * layer.repeatEvery;
    if (lastStart >= duration - kTimeSlack)
        f.Fail(layer.repeatCount > 1 ? "repeat" : "start",
               fmt::format("the layer starts at {:g} s, not within the {:g} s loop", lastStart, duration));
    bool whole =
        layer.start < kTimeSlack && std::abs(layer.length - duration) < kTimeSlack && layer.repeatCount == 1;
    // Layers that start later, are shorter or repeat may use any envelope, pitch and tremolo rate.
    if (!whole)
        return;
    const Envelope& e = layer.envelope;
    // A decay towards a sustain of 1 is allowed, since the level then never moves.
    if (e.attack > 0.0 || e.release > 0.0 || (e.decay > 0.0 && e.sustain < 1.0))
        f.Fail("envelope",
               "a layer that lasts the whole loop must keep one level (no attack, decay or release)");
    // Noise has no cycle to complete, so its frequency is left alone.
    if (layer.oscillator != Oscillator::Noise && layer.frequency) {
        if (layer.frequencyEnd && *layer.frequencyEnd != *layer.frequency)
            f.Fail("frequencyEnd", "a layer that lasts the whole loop cannot sweep its pitch");
        if (!WholeCycles(*layer.frequency, duration))
            f.Fail("frequency",
                   fmt::format("{:g} Hz does not fit a whole number of cycles in the {:g} s loop",
                               *layer.frequency, duration));
    }
    if (layer.tremolo && !WholeCycles(layer.tremolo->rate, duration))
        f.Fail("tremolo",
               fmt::format("a rate of {:g} does not fit a whole number of cycles in the {:g} s loop",
                           layer.tremolo->rate, duration));
}

}  // namespace

int SoundDescription::SampleCount() const {
    // Rounds to the nearest sample. After the reader's limits the largest result is 60 * 96000 =
    // 5760000, which fits an int.
    return static_cast<int>(std::lround(duration * sampleRate));
}

SoundDescription ReadSoundDescription(const std::string& jsonText, const std::string& file) {
    // Has to outlive the readers and the `layers` reference, which the second pass uses again.
    const json doc = engine::ParseJsonText(jsonText, file);
    FieldReader f(doc, file, "");
    SoundDescription d;
    if (!f.Has("output"))
        f.Fail("output", "is missing");
    d.output = f.String("output", "");
    // The length test refuses a bare ".wav" and keeps the substr position from wrapping below
    // zero. The ending is case-sensitive.
    if (d.output.size() < 5 || d.output.substr(d.output.size() - 4) != ".wav")
        f.Fail("output", "must name a .wav file");
    d.sampleRate = f.Int("sampleRate", d.sampleRate);
    if (d.sampleRate < 8000 || d.sampleRate > 96000)
        f.Fail("sampleRate", "must be from 8000 to 96000");
    d.loop = f.Bool("loop", false);
    // Layers in a loop may overhang its end, so their ends cannot tell how long it is.
    if (d.loop && !f.Has("duration"))
        f.Fail("duration", "is missing (a loop needs its length)");
    d.duration = Number(f, "duration", 0.0);
    // Checked only when the field is present, so that a duration of 0 can go on meaning "not
    // given" below.
    if (f.Has("duration"))
        Positive(f, "duration", d.duration);
    // Read as a signed int so that a negative seed is caught before the cast turns it into a large
    // unsigned one.
    int seed = f.Int("seed", 1);
    if (seed < 0)
        f.Fail("seed", "must not be negative");
    d.seed = static_cast<unsigned>(seed);
    d.peak = Number(f, "peak", d.peak);
    if (!(d.peak > 0.0 && d.peak <= 1.0))
        f.Fail("peak", "must be above 0 and at most 1");

    const json& layers = f.Raw("layers");
    if (!layers.is_array() || layers.empty())
        f.Fail("layers", "expected an array of at least one layer");
    for (size_t i = 0; i < layers.size(); ++i)
        d.layers.push_back(
            ReadLayer(FieldReader(layers[i], file, fmt::format("/layers/{}", i)), d.sampleRate));
    f.Finish();

    // Taken before the loop, which raises d.duration as it goes. Testing d.duration inside it
    // would hold the second layer to the end of the first.
    bool given = d.duration > 0.0;
    for (size_t i = 0; i < d.layers.size(); ++i) {
        const Layer& layer = d.layers[i];
        FieldReader at(layers[i], file, fmt::format("/layers/{}", i));
        if (d.loop) {
            CheckSeamless(at, layer, d.duration);
        } else if (given && layer.End() > d.duration + kTimeSlack) {
            at.Fail("length", fmt::format("the layer ends at {:g} s, after the sound's {:g} s", layer.End(),
                                          d.duration));
        } else if (!given) {
            // The latest end wins: layers ending at 0.25 s and 0.4 s make a 0.4 s sound.
            d.duration = std::max(d.duration, layer.End());
        }
    }
    // Comes after the layers so that a duration worked out from them is limited too.
    if (d.duration > kLongestSound)
        f.Fail("duration",
               fmt::format("{:g} s is longer than the longest sound, {:g} s", d.duration, kLongestSound));
    // For example, 0.00001 s at 22050 Hz is 0.22 of a sample and rounds to none.
    if (d.SampleCount() < 1)
        f.Fail("duration", "is shorter than one sample");
    return d;
}

}  // namespace sfxgen
