#include "Bake/Bake.h"
#include "Bake/Process.h"

#include <cmath>
#include <set>
#include <sstream>

namespace bake {

namespace {

constexpr int SAMPLE_RATE = 44100;
/// The music is rendered three times over and the middle pass kept: it starts with the tails of
/// the notes that end a pass, exactly as it does when it loops, so the loop point has no seam.
constexpr int LOOP_PASSES = 3;

std::string decibels(double db) {
    std::ostringstream s;
    s << db;
    return s.str();
}

double peakDb(const JsonObject& settings, double fallback) {
    const double db = settings.number("peakDb", fallback);
    if (db > 0 || db < -40) settings.fail("key 'peakDb' must lie from -40 to 0");
    return db;
}

// Encodes the finished wave and moves it into place.
void encode(const fs::path& wave, const fs::path& scratch, const fs::path& outMp3, const fs::path& source) {
    const fs::path mp3 = scratch / "out.mp3";
    run({"lame", "--quiet", "--noreplaygain", "-b", "160", wave.string(), mp3.string()}, source);
    writeFile(outMp3, readFile(mp3));
}

long samplesOf(const fs::path& wave, const fs::path& source) {
    return std::stol(run({"sox", "--i", "-s", wave.string()}, source));
}

} // namespace

Inputs bakeMusic(const fs::path& score, const fs::path& outMp3, const fs::path& soundFont) {
    const std::string text = readFile(score);
    Inputs inputs{score, soundFont};
    double loopSeconds = 0, fadeIn = 0, fadeOut = 0, peak = -1;
    fs::path sidecar = score;
    sidecar += ".json";
    if (fs::exists(sidecar)) {
        inputs.push_back(sidecar);
        const auto doc = readJson(sidecar);
        const JsonObject settings(sidecar, doc);
        loopSeconds = settings.number("loopSeconds", 0);
        fadeIn = settings.number("fadeIn", 0);
        fadeOut = settings.number("fadeOut", 0);
        peak = peakDb(settings, -1);
        if (loopSeconds < 0 || fadeIn < 0 || fadeOut < 0) settings.fail("durations must not be negative");
        if (loopSeconds > 0 && (fadeIn > 0 || fadeOut > 0))
            settings.fail("a looping piece cannot fade: the fades would be heard at every loop");
    }
    if (!fs::exists(soundFont)) throw Error(soundFont, "is missing: the General MIDI sound font renders the scores");

    // The header runs to the key line; the tune after it is what repeats.
    const auto key = text.rfind("K:", 0) == 0 ? 0 : text.find("\nK:");
    if (key == std::string::npos) throw Error(score, "has no K: (key) line, so it is no ABC tune");
    const auto bodyStart = text.find('\n', key + 1);
    const std::string header = text.substr(0, bodyStart == std::string::npos ? text.size() : bodyStart + 1);
    std::string body = bodyStart == std::string::npos ? "" : text.substr(bodyStart + 1);
    // A blank line ends an ABC tune, so the passes are joined without one.
    body.erase(body.find_last_not_of(" \t\r\n") + 1);
    if (body.empty()) throw Error(score, "has no music after its K: line");
    std::string tune = header;
    for (int pass = 0; pass < (loopSeconds > 0 ? LOOP_PASSES : 1); ++pass)
        tune += body + "\n";

    TemporaryFolder scratch;
    const fs::path abc = scratch.path() / "score.abc", midi = scratch.path() / "score.mid";
    writeFile(abc, tune);
    const std::string said = run({"abc2midi", abc.string(), "-quiet", "-o", midi.string()}, score);
    // abc2midi reports mistakes in the score on its output and still exits with 0.
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Error", 0) == 0) throw Error(score, "abc2midi: " + line);
    if (!fs::exists(midi)) throw Error(score, "abc2midi wrote no MIDI file: " + said);

    const fs::path rendered = scratch.path() / "rendered.wav", shaped = scratch.path() / "shaped.wav";
    // No chorus: its sweep runs freely and would not repeat with the loop.
    run({"fluidsynth", "-n", "-i", "-q", "-C", "0", "-r", std::to_string(SAMPLE_RATE), "-g", "0.5", "-F",
         rendered.string(), soundFont.string(), midi.string()},
        score);
    std::vector<std::string> sox{"sox", rendered.string(), shaped.string()};
    if (loopSeconds > 0) {
        const long period = std::lround(loopSeconds * SAMPLE_RATE);
        const long have = samplesOf(rendered, score);
        if (have < 2 * period)
            throw Error(sidecar, "states a loop of " + decibels(loopSeconds) + " s but the score lasts only " +
                                     decibels(static_cast<double>(have) / LOOP_PASSES / SAMPLE_RATE) + " s");
        sox.insert(sox.end(), {"trim", std::to_string(period) + "s", std::to_string(period) + "s"});
    } else {
        // Without a loop the piece ends when its last sound has died away.
        sox.insert(sox.end(), {"reverse", "silence", "1", "0.01", "-70d", "reverse"});
        if (fadeIn > 0 || fadeOut > 0) sox.insert(sox.end(), {"fade", "q", decibels(fadeIn), "0", decibels(fadeOut)});
    }
    sox.insert(sox.end(), {"gain", "-n", decibels(peak)});
    run(sox, score);
    encode(shaped, scratch.path(), outMp3, score);
    return inputs;
}

Inputs bakeEffect(const fs::path& recipeFile, const fs::path& outMp3) {
    const auto doc = readJson(recipeFile);
    const JsonObject recipe(recipeFile, doc);
    const double peak = peakDb(recipe, -1);
    const auto& segments = recipe.array("segments");
    if (segments.Empty()) recipe.fail("key 'segments' must list at least one sound");

    static const std::set<std::string> waves{"sine", "square",     "triangle",  "sawtooth",   "trapezium",
                                             "exp",  "whitenoise", "pinknoise", "brownnoise", "pluck"};
    TemporaryFolder scratch;
    std::vector<std::string> parts;
    for (rapidjson::SizeType i = 0; i < segments.Size(); ++i) {
        const JsonObject segment(recipeFile, segments[i], "segment " + std::to_string(i));
        const std::string wave = segment.string("wave");
        if (!waves.count(wave))
            segment.fail("key 'wave' must be one of sine, square, triangle, sawtooth, trapezium, exp, whitenoise, "
                         "pinknoise, brownnoise, pluck");
        const double duration = segment.number("duration");
        const double from = segment.number("frequency", 440);
        const double to = segment.number("to", from);
        const double start = segment.number("start", 0);
        const double fadeIn = segment.number("fadeIn", 0.005);
        const double fadeOut = segment.number("fadeOut", 0.05);
        const double gain = segment.number("gain", 0);
        if (!(duration > 0) || duration > 10) segment.fail("key 'duration' must be above 0 and at most 10 seconds");
        if (!(from > 0) || !(to > 0)) segment.fail("frequencies must be above 0 Hz");
        if (start < 0 || fadeIn < 0 || fadeOut < 0 || fadeIn + fadeOut > duration)
            segment.fail("start and fades must not be negative, and the fades must fit in the duration");
        if (gain > 0 || gain < -60) segment.fail("key 'gain' must lie from -60 to 0 dB");
        const fs::path part = scratch.path() / ("part" + std::to_string(i) + ".wav");
        // An exponential sweep sounds like an even glide in pitch.
        const std::string pitch = from == to ? decibels(from) : decibels(from) + ":" + decibels(to);
        run({"sox",
             "-n",
             "-r",
             std::to_string(SAMPLE_RATE),
             "-c",
             "1",
             "-b",
             "16",
             part.string(),
             "synth",
             decibels(duration),
             wave,
             pitch,
             "fade",
             "q",
             decibels(fadeIn),
             decibels(duration),
             decibels(fadeOut),
             "gain",
             decibels(gain),
             "pad",
             decibels(start),
             "0"},
            recipeFile);
        parts.push_back(part.string());
    }

    // Effects are named from a short list and take numbers only.
    static const std::set<std::string> effects{"reverb", "echo",    "lowpass", "highpass", "bass",
                                               "treble", "tremolo", "chorus",  "phaser",   "overdrive"};
    const fs::path mixed = scratch.path() / "mixed.wav", shaped = scratch.path() / "shaped.wav";
    std::vector<std::string> mix{"sox"};
    if (parts.size() > 1) mix.push_back("-m");
    mix.insert(mix.end(), parts.begin(), parts.end());
    mix.push_back(mixed.string());
    run(mix, recipeFile);
    // Room after the last note for the effects' tails: sox's reverb and echo stop with their input,
    // and a tail cut off while it still rings ends the sound with a click.
    std::vector<std::string> shape{"sox", mixed.string(), shaped.string(), "pad", "0", "2"};
    if (recipe.has("effects")) {
        for (const auto& e : recipe.array("effects").GetArray()) {
            if (!e.IsArray() || e.Empty() || !e[0].IsString() || !effects.count(e[0].GetString()))
                recipe.fail("key 'effects' lists [name, numbers...] with a name from reverb, echo, lowpass, highpass, "
                            "bass, treble, tremolo, chorus, phaser, overdrive");
            shape.push_back(e[0].GetString());
            for (rapidjson::SizeType k = 1; k < e.Size(); ++k) {
                if (!e[k].IsNumber()) recipe.fail(std::string("effect '") + e[0].GetString() + "' takes numbers only");
                shape.push_back(decibels(e[k].GetDouble()));
            }
        }
    }
    // Effects such as reverb ring on; the sound ends when they have died away.
    shape.insert(shape.end(), {"reverse", "silence", "1", "0.005", "-60d", "reverse", "gain", "-n", decibels(peak)});
    run(shape, recipeFile);
    encode(shaped, scratch.path(), outMp3, recipeFile);
    return {recipeFile};
}

} // namespace bake
