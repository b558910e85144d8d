#include "BakeFixture.h"

#include "Bake/Bake.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>

using namespace bake;

namespace {

struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved, -1..1
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Decodes as the game's audio does: the same library with its default (gapless) settings, so the
// encoder's padding at both ends is dropped exactly as when the game plays and loops the file.
Decoded decode(const fs::path& mp3) {
    Decoded out;
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    EXPECT_TRUE(h);
    if (!h) return out;
    mpg123_format_none(h);
    mpg123_format(h, 44100, MPG123_STEREO | MPG123_MONO, MPG123_ENC_SIGNED_16);
    EXPECT_EQ(mpg123_open(h, mp3.c_str()), MPG123_OK) << mp3;
    int encoding = 0;
    mpg123_getformat(h, &out.rate, &out.channels, &encoding);
    std::vector<unsigned char> buffer(16384);
    for (;;) {
        size_t done = 0;
        const int status = mpg123_read(h, buffer.data(), buffer.size(), &done);
        const auto* pcm = reinterpret_cast<const int16_t*>(buffer.data());
        for (size_t i = 0; i < done / 2; ++i)
            out.samples.push_back(pcm[i] / 32768.0f);
        if (status == MPG123_NEW_FORMAT)
            mpg123_getformat(h, &out.rate, &out.channels, &encoding);
        else if (status != MPG123_OK)
            break;
    }
    mpg123_close(h);
    mpg123_delete(h);
    return out;
}

float peak(const Decoded& d) {
    float p = 0;
    for (float s : d.samples)
        p = std::max(p, std::fabs(s));
    return p;
}

float rmsDb(const Decoded& d) {
    double sum = 0;
    for (float s : d.samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(10 * std::log10(sum / std::max<size_t>(1, d.samples.size())));
}

float rmsOf(const Decoded& d, size_t first, size_t count) {
    double sum = 0;
    for (size_t i = first * d.channels; i < (first + count) * d.channels; ++i)
        sum += static_cast<double>(d.samples[i]) * d.samples[i];
    return static_cast<float>(std::sqrt(sum / (count * d.channels)));
}

// How far the wave jumps from its last frame to its first, against how far it moves between
// neighbouring frames elsewhere: a click jumps far beyond what the music does (the codec's own
// error at the file's ends allows a little more than the music's largest steps). And the sound
// goes on across the loop point: no silence on either side of it.
void expectSeamless(const Decoded& d, const std::string& name) {
    const size_t n = d.frames();
    ASSERT_GT(n, 1000u) << name;
    for (int c = 0; c < d.channels; ++c) {
        std::vector<float> steps;
        for (size_t i = 1; i < n; ++i)
            steps.push_back(std::fabs(d.samples[i * d.channels + c] - d.samples[(i - 1) * d.channels + c]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float typicalMax = steps[steps.size() * 999 / 1000];
        const float seam = std::fabs(d.samples[c] - d.samples[(n - 1) * d.channels + c]);
        EXPECT_LE(seam, 2 * typicalMax) << name << " channel " << c;
    }
    const size_t edge = 882; // 20 ms
    const float head = rmsOf(d, 0, edge), tail = rmsOf(d, n - edge, edge);
    EXPECT_GT(head, 0.005f) << name;
    EXPECT_GT(tail, 0.005f) << name;
}

} // namespace

TEST(GameSound, MusicLoopsExactlyWithoutClippingOrSeamAndSitsBelowTheEffects) {
    const struct {
        const char* file;
        double loopSeconds;
    } music[] = {{"sounds/bgm/menu_loop.mp3", 50}, {"sounds/bgm/ingame_loop.mp3", 24 * 4 * 60 / 112.0}};
    float loudestMusic = -100;
    for (const auto& m : music) {
        const Decoded d = decode(fs::path(QORVANE_ASSETS) / m.file);
        ASSERT_EQ(d.rate, 44100) << m.file;
        // Exactly one period, so looping it keeps the beat; padding left in would add a gap.
        EXPECT_EQ(static_cast<long>(d.frames()), std::lround(m.loopSeconds * 44100)) << m.file;
        EXPECT_GE(m.loopSeconds, 45.0);
        EXPECT_LT(peak(d), 0.98f) << m.file;
        expectSeamless(d, m.file);
        loudestMusic = std::max(loudestMusic, rmsDb(d));
    }
    for (const char* effect : {"btn_press", "pick_up", "put_down", "combine_success_normal", "score_pop"}) {
        const Decoded d = decode(fs::path(QORVANE_ASSETS) / "sounds/sfx" / (std::string(effect) + ".mp3"));
        ASSERT_GT(d.frames(), 0u) << effect;
        EXPECT_LT(d.frames(), 44100u) << effect; // short
        EXPECT_LT(peak(d), 0.98f) << effect;
        EXPECT_GT(rmsDb(d), loudestMusic + 4) << effect;
    }
}

class SoundBake : public BakeFixture {};

TEST_F(SoundBake, ALoopIsCutToItsPeriodAndAnEffectEndsWhenItDiesAway) {
    // Two bars of 4/4 at 120 crotchets a minute: a period of 4 seconds.
    const auto abc = write("tune.abc", "X:1\nT:t\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\nC E G c | G E C2 |\n\n");
    write("tune.abc.json", "{\"loopSeconds\": 4, \"peakDb\": -6}");
    bakeMusic(abc, out / "tune.mp3", "/usr/share/sounds/sf2/TimGM6mb.sf2");
    const Decoded tune = decode(out / "tune.mp3");
    EXPECT_EQ(tune.frames(), 4u * 44100);
    EXPECT_NEAR(20 * std::log10(peak(tune)), -6, 1.5);

    const auto recipe = write("blip.sfx.json", R"({"peakDb": -2, "segments": [
        {"wave": "sine", "frequency": 880, "duration": 0.1},
        {"wave": "pluck", "frequency": 440, "duration": 0.3, "start": 0.1, "fadeOut": 0.2}],
        "effects": [["reverb", 20]]})");
    bakeEffect(recipe, out / "blip.mp3");
    const Decoded blip = decode(out / "blip.mp3");
    EXPECT_GT(blip.frames(), 0.4 * 44100 * 0.9);
    EXPECT_LT(blip.frames(), 44100u);
    EXPECT_NEAR(20 * std::log10(peak(blip)), -2, 1.5);

    // A reverb rings on after its note; cutting it at the note's end would end the sound in a click.
    const auto ring = write("ring.sfx.json", R"({"segments": [
        {"wave": "sine", "frequency": 660, "duration": 0.1, "fadeOut": 0.01}], "effects": [["reverb", 80]]})");
    bakeEffect(ring, out / "ring.mp3");
    const Decoded rung = decode(out / "ring.mp3");
    EXPECT_GT(rung.frames(), 0.2 * 44100);
    EXPECT_LT(20 * std::log10(rmsOf(rung, rung.frames() - 441, 441)), -40);
}

TEST_F(SoundBake, BrokenScoresAndRecipesNameTheFile) {
    const auto noKey = write("a.abc", "X:1\nT:no key\nC D E F|\n");
    const auto shortScore = write("b.abc", "X:1\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\nC D E F|\n");
    write("b.abc.json", "{\"loopSeconds\": 30}");
    const auto fading = write("c.abc", "X:1\nK:C\nC D E F|\n");
    write("c.abc.json", "{\"loopSeconds\": 2, \"fadeOut\": 1}");
    const auto badWave = write("d.sfx.json", R"({"segments": [{"wave": "violin", "duration": 0.1}]})");
    const auto badEffect =
        write("e.sfx.json", R"({"segments": [{"wave": "sine", "duration": 0.1}], "effects": [["rm", 1]]})");
    const auto noSegments = write("f.sfx.json", R"({"segments": []})");
    const char* font = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    const struct {
        std::function<void()> bake;
        fs::path file;
        const char* says;
    } cases[] = {
        {[&] { bakeMusic(noKey, out / "a.mp3", font); }, noKey, "no K: (key) line"},
        {[&] { bakeMusic(shortScore, out / "b.mp3", font); }, root / "b.abc.json", "lasts only"},
        {[&] { bakeMusic(fading, out / "c.mp3", font); }, root / "c.abc.json", "cannot fade"},
        {[&] { bakeEffect(badWave, out / "d.mp3"); }, badWave, "segment 0 key 'wave'"},
        {[&] { bakeEffect(badEffect, out / "e.mp3"); }, badEffect, "key 'effects'"},
        {[&] { bakeEffect(noSegments, out / "f.mp3"); }, noSegments, "at least one sound"},
    };
    for (const auto& c : cases) {
        const std::string message = errorOf(c.bake);
        EXPECT_EQ(message.rfind(c.file.string(), 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    EXPECT_FALSE(fs::exists(out));
}
