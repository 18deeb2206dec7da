/*
 * Builds a sound by adding layers into one double-precision buffer and scaling the result once at
 * the end. For each layer, Render makes a noise generator from the seed and the layer's index,
 * then has RenderInstance produce each repeat, runs it through a new filter if the layer has one,
 * and adds it at its start time. Both the generator and the filter carry state from call to call,
 * so the number and order of noise draws and filter runs are part of the output.
 */
#include "sfxgen/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/content_root.h"

namespace sfxgen {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// xorshift32: fixed across compilers and libraries, unlike the standard distributions.
class Noise {
public:
    Noise(unsigned seed, size_t layer) {
        // Unsigned arithmetic wraps, so large seeds are fine. The + 1 gives layer 0 a nonzero term
        // too.
        state_ =
            static_cast<std::uint32_t>(seed) * 2654435761u + static_cast<std::uint32_t>(layer + 1) * 40503u;
        // Xorshift can never leave zero, so a zero state would repeat one value forever.
        if (state_ == 0)
            state_ = 0x9e3779b9u;
    }
    /// From -1 to just below 1.
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

double Interpolate(double from, double to, double u, Sweep sweep) {
    // Also keeps a layer without a frequency, 0 to 0, away from the division below.
    if (from == to)
        return from;
    if (sweep == Sweep::Linear)
        return from + (to - from) * u;
    // Equal steps of u multiply by equal ratios: 200 to 800 passes 400 at u = 0.5. Needs a nonzero
    // start and ends of the same sign.
    return from * std::pow(to / from, u);
}

// Level at t seconds: a straight rise to 1, a curved fall to the sustain level, a hold, then a
// curved release to 0. A zero attack or decay fails its comparison, so neither is divided by.
double EnvelopeAt(const Envelope& e, double length, double t) {
    if (t < e.attack)
        return t / e.attack;
    t -= e.attack;
    if (t < e.decay)
        return e.sustain + (1.0 - e.sustain) * std::pow(1.0 - t / e.decay, e.curve);
    // Counted from the end of the attack, like t by now: length 1.0, attack 0.1 and release 0.3
    // give 0.6.
    double releaseStart = length - e.attack - e.release;
    if (t < releaseStart || e.release <= 0.0)
        return e.sustain;
    // The cap keeps the base of the power from going negative, which gives NaN for a fractional
    // curve.
    double s = std::min(1.0, (t - releaseStart) / e.release);
    return e.sustain * std::pow(1.0 - s, e.curve);
}

/// A second-order section with the usual low-, high- and band-pass shapes; the cutoff may move.
class Biquad {
public:
    Biquad(const Filter& filter, int sampleRate) : filter_(filter), rate_(sampleRate) { Tune(filter.cutoff); }

    // Replaces only the coefficients and leaves the sample history alone, so the cutoff can move
    // in mid-signal.
    void Tune(double cutoff) {
        double w0 = kTwoPi * cutoff / rate_;
        double cosw = std::cos(w0);
        double alpha = std::sin(w0) / (2.0 * filter_.q);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (filter_.type) {
            case FilterType::Lowpass:
                b0 = b2 = (1.0 - cosw) / 2.0;
                b1 = 1.0 - cosw;
                break;
            case FilterType::Highpass:
                b0 = b2 = (1.0 + cosw) / 2.0;
                b1 = -(1.0 + cosw);
                break;
            case FilterType::Bandpass:
                b0 = alpha;
                b1 = 0.0;
                b2 = -alpha;
                break;
        }
        // Dividing everything by a0 here spares Run a division per sample.
        double a0 = 1.0 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2.0 * cosw / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    void Run(std::vector<double>& samples) {
        bool sweeping = filter_.cutoff != filter_.cutoffEnd;
        size_t n = samples.size();
        for (size_t i = 0; i < n; ++i) {
            // The sweep spans the whole buffer and restarts at the first cutoff on each call. A
            // single sample would otherwise divide by zero.
            if (sweeping)
                Tune(Interpolate(filter_.cutoff, filter_.cutoffEnd, n > 1 ? double(i) / double(n - 1) : 0.0,
                                 Sweep::Exponential));
            double x = samples[i];
            double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
            // The older values must be shifted first, or they would be overwritten.
            x2_ = x1_;
            x1_ = x;
            y2_ = y1_;
            y1_ = y;
            samples[i] = y;
        }
    }

private:
    Filter filter_;
    int rate_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    // The last two inputs and outputs. They survive between Run calls, which the warm-up in Render
    // depends on.
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

std::vector<double> RenderInstance(const Layer& layer, int rate, Noise& noise) {
    size_t n = static_cast<size_t>(std::max(1L, std::lround(layer.length * rate)));
    std::vector<double> out(n);
    double phase = 0.0;
    // Drawn for every oscillator, even where unused; dropping it would change the noise a seed
    // gives.
    double held = noise.Next();
    double from = layer.frequency.value_or(0.0);
    double to = layer.frequencyEnd.value_or(from);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double f = Interpolate(from, to, t / layer.length, layer.sweep);
        double value = 0.0;
        switch (layer.oscillator) {
            case Oscillator::Sine:
                value = std::sin(kTwoPi * phase);
                break;
            case Oscillator::Square:
                value = phase < layer.duty ? 1.0 : -1.0;
                break;
            case Oscillator::Saw:
                value = 2.0 * phase - 1.0;
                break;
            case Oscillator::Triangle:
                // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
                value = 4.0 * std::abs(phase - 0.5) - 1.0;
                break;
            case Oscillator::Noise:
                // With a frequency, one random value is held for a whole cycle; without one, each
                // sample gets its own.
                value = layer.frequency ? held : noise.Next();
                break;
        }
        // Phase counts cycles and is accumulated, so a changing frequency bends the wave without
        // jumps.
        phase += f / rate;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (layer.oscillator == Oscillator::Noise)
                held = noise.Next();
        }
        double level = layer.volume * EnvelopeAt(layer.envelope, layer.length, t);
        // Starts at full level and dips to 1 - depth half a period later: depth 0.4 swings between
        // 1.0 and 0.6.
        if (layer.tremolo)
            level *= 1.0 - layer.tremolo->depth * (0.5 - 0.5 * std::cos(kTwoPi * layer.tremolo->rate * t));
        out[i] = value * level;
    }
    return out;
}

}  // namespace

std::vector<float> Render(const SoundDescription& d) {
    const size_t total = static_cast<size_t>(d.SampleCount());
    std::vector<double> mix(total, 0.0);
    for (size_t index = 0; index < d.layers.size(); ++index) {
        const Layer& layer = d.layers[index];
        // Made outside the repeat loop, so repeats continue the sequence instead of replaying the
        // same noise.
        Noise noise(d.seed, index);
        for (int k = 0; k < layer.repeatCount; ++k) {
            std::vector<double> instance = RenderInstance(layer, d.sampleRate, noise);
            if (layer.filter) {
                Biquad filter(*layer.filter, d.sampleRate);
                // A layer as long as the loop is filtered twice so that the filter enters the
                // loop's start in the state it leaves the end.
                if (d.loop && instance.size() >= total) {
                    // The copy's output is thrown away; only the filter's history is wanted.
                    std::vector<double> warmUp = instance;
                    filter.Run(warmUp);
                }
                filter.Run(instance);
            }
            // Computed afresh from k, so rounding errors don't add up over many repeats.
            long first = std::lround((layer.start + k * layer.repeatEvery) * d.sampleRate);
            for (size_t i = 0; i < instance.size(); ++i) {
                size_t at = static_cast<size_t>(first) + i;
                // With a total of 1000, position 1050 lands on 50 in a loop and is cut off
                // otherwise.
                if (d.loop)
                    at %= total;
                else if (at >= total)
                    break;
                mix[at] += instance[i];
            }
        }
    }
    double peak = 0.0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    // Must come before the division by peak; an empty mix ends here too.
    if (peak < 1e-9)
        throw engine::ContentError(d.output + ": the sound is silent");
    std::vector<float> out(total);
    double scale = d.peak / peak;
    for (size_t i = 0; i < total; ++i)
        out[i] = static_cast<float>(mix[i] * scale);
    return out;
}

}  // namespace sfxgen
