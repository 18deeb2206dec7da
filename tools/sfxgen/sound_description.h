#pragma once
// A sound as its JSON description gives it: layers of oscillators, each with its timing, pitch
// sweep, envelope, filter and tremolo, mixed and scaled to a peak. Reading checks every field and
// names the file and JSON path of a fault.

#include <optional>
#include <string>
#include <vector>

namespace sfxgen {

enum class Oscillator { Sine, Square, Saw, Triangle, Noise };
enum class Sweep { Linear, Exponential };
enum class FilterType { Lowpass, Highpass, Bandpass };

/// Attack from 0 to 1, decay to the sustain level, hold, release to 0 at the end of the layer.
/// `curve` bends the decay and release: 1 is a straight line, larger falls faster at first.
struct Envelope {
    double attack = 0.0;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.0;
    double curve = 1.0;
};

struct Filter {
    FilterType type = FilterType::Lowpass;
    double cutoff = 1000.0;
    /// The cutoff at the end of the layer; the same as `cutoff` when not given.
    double cutoffEnd = 1000.0;
    double q = 0.7071;
};

/// The level swings from 1 down to 1 - depth and back, `rate` times a second.
struct Tremolo {
    double rate = 0.0;
    double depth = 0.0;
};

struct Layer {
    Oscillator oscillator = Oscillator::Sine;
    /// Hz; for noise, how often a new random value is drawn (none: every sample).
    std::optional<double> frequency;
    /// Hz at the end of the layer; the same as `frequency` when not given.
    std::optional<double> frequencyEnd;
    Sweep sweep = Sweep::Exponential;
    /// Part of a square wave's cycle spent high.
    double duty = 0.5;
    double start = 0.0;
    double length = 0.0;
    double volume = 1.0;
    Envelope envelope;
    std::optional<Filter> filter;
    std::optional<Tremolo> tremolo;
    /// The layer plays `repeatCount` times, one start every `repeatEvery` seconds.
    int repeatCount = 1;
    double repeatEvery = 0.0;

    double End() const { return start + (repeatCount - 1) * repeatEvery + length; }
};

struct SoundDescription {
    /// Where the WAV goes, relative to the content root.
    std::string output;
    int sampleRate = 22050;
    double duration = 0.0;
    /// A loop's ends join: what sounds past the end continues at the start.
    bool loop = false;
    unsigned seed = 1;
    /// The mix is scaled so that its largest sample has this size.
    double peak = 0.9;
    std::vector<Layer> layers;

    int SampleCount() const;
};

/// Parses and checks a description. Throws engine::ContentError ("file: /layers/0/oscillator: ...").
SoundDescription ReadSoundDescription(const std::string& jsonText, const std::string& file);

}  // namespace sfxgen
