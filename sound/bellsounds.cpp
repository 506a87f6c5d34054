// Writes the station's own sounds as 16-bit mono wave files; sound/make-sounds runs it to make
// the shipped ones. Usage: bellsounds DIR
//
// call.wav      a two-note chime (ding-dong) that carries across a ward without a sharp edge
// canceled.wav  a short rising pair of notes, softer than the call: a call was completed
// warning.wav   two soft pulses and a pause; it loops while a call is overdue
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int cRate = 22050;

struct ZRNote
{
    double Start; // s
    double Hz;
    double Length;   // s, until the note is cut with a short fade
    double Decay;    // s, time constant of the bell's fade; 0 for a steady tone
    double Loudness; // 0..1 before the whole sound is scaled to its peak
};

// Sine partials fall off quickly, so the notes stay round.
std::vector<double> zrRender(const std::vector<ZRNote> &aNotes, double aLength)
{
    std::vector<double> vSamples(static_cast<size_t>(aLength * cRate), 0.0);
    constexpr double cAttack = 0.012;
    constexpr double cRelease = 0.04;
    // Raised-cosine ramps: no corner in the envelope, so no click at a note's start or end.
    const auto vRamp = [](double aShare) {
        return aShare >= 1 ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(0.0, aShare));
    };
    const double vPartials[][2] = {{1.0, 1.0}, {2.0, 0.28}, {3.0, 0.08}};
    for (const ZRNote &vNote : aNotes) {
        const size_t vFirst = static_cast<size_t>(vNote.Start * cRate);
        const size_t vCount = static_cast<size_t>(vNote.Length * cRate);
        for (size_t i = 0; i < vCount && vFirst + i < vSamples.size(); ++i) {
            const double t = static_cast<double>(i) / cRate;
            double vEnvelope = vRamp(t / cAttack) * vRamp((vNote.Length - t) / cRelease);
            if (vNote.Decay > 0)
                vEnvelope *= std::exp(-t / vNote.Decay);
            double vWave = 0;
            for (const auto &vPartial : vPartials)
                vWave += vPartial[1] * std::sin(2 * std::numbers::pi * vNote.Hz * vPartial[0] * t);
            vSamples[vFirst + i] += vNote.Loudness * vEnvelope * vWave;
        }
    }
    return vSamples;
}

bool zrWrite(const std::string &aPath, std::vector<double> aSamples, double aPeakDb)
{
    double vPeak = 0;
    for (const double vSample : aSamples)
        vPeak = std::max(vPeak, std::abs(vSample));
    const double vScale = vPeak > 0 ? std::pow(10.0, aPeakDb / 20.0) / vPeak : 0;
    std::vector<short> vOut(aSamples.size());
    std::transform(aSamples.begin(), aSamples.end(), vOut.begin(),
                   [vScale](double aSample) { return static_cast<short>(std::lround(aSample * vScale * 32767)); });
    SF_INFO vInfo{};
    vInfo.samplerate = cRate;
    vInfo.channels = 1;
    vInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *vFile = sf_open(aPath.c_str(), SFM_WRITE, &vInfo);
    if (!vFile)
        return false;
    const sf_count_t vWritten = sf_write_short(vFile, vOut.data(), static_cast<sf_count_t>(vOut.size()));
    return sf_close(vFile) == 0 && vWritten == static_cast<sf_count_t>(vOut.size());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bellsounds DIR\n");
        return 2;
    }
    const std::string vDir = argv[1];
    // E5 then C5, each ringing out like a struck bar.
    const std::vector<ZRNote> vCall{{0.0, 659.25, 0.9, 0.30, 1.0}, {0.45, 523.25, 1.05, 0.38, 1.0}};
    // G5 then C6, quick and quieter.
    const std::vector<ZRNote> vCanceled{{0.0, 783.99, 0.25, 0.12, 1.0}, {0.12, 1046.50, 0.35, 0.14, 0.9}};
    // A5, two steady pulses; the pause belongs to the file so that the loop does not nag.
    const std::vector<ZRNote> vWarning{{0.0, 880.0, 0.18, 0.0, 1.0}, {0.30, 880.0, 0.18, 0.0, 1.0}};
    const struct
    {
        const char *Name;
        std::vector<double> Samples;
        double PeakDb;
    } vSounds[] = {
        {"call.wav", zrRender(vCall, 1.5), -2.0},
        {"canceled.wav", zrRender(vCanceled, 0.5), -6.0},
        {"warning.wav", zrRender(vWarning, 1.2), -4.0},
    };
    for (const auto &vSound : vSounds) {
        const std::string vPath = vDir + "/" + vSound.Name;
        if (!zrWrite(vPath, vSound.Samples, vSound.PeakDb)) {
            std::fprintf(stderr, "bellsounds: cannot write %s\n", vPath.c_str());
            return 1;
        }
    }
    return 0;
}
