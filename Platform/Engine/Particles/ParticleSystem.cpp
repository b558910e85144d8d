/*
 * Reads a particle description from JSON and runs the spray it describes. Each update first emits
 * new particles, then ages and moves all live ones, and draw turns the survivors into quads.
 * Particles are kept in world space: emit applies the node's transform once, at birth, so moving
 * the node later leaves live particles where they are. The random state is shared by all the
 * variations, so the order of the draws decides the result for a given seed.
 */
#include "Engine/Particles/ParticleSystem.h"

#include "Engine/Base/Log.h"
#include "Engine/Base/Missing.h"
#include "Engine/Files/FileUtils.h"
#include "Engine/Render/Texture.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

// Thrown by the readers below and by ParticleConfig::parse, which catches it, so it does not leave
// parse.
struct ParseError {
    std::string message;
};

// The pointer returned points into doc and lasts only as long as doc does. Null means an optional
// key is absent; a required one throws instead.
const rapidjson::Value* member(const rapidjson::Value& doc, const char* key, bool required) {
    const auto it = doc.FindMember(key);
    if (it == doc.MemberEnd()) {
        if (required) throw ParseError{std::string("lacks '") + key + "'"};
        return nullptr;
    }
    return &it->value;
}

float number(const rapidjson::Value& doc, const char* key, float fallback, bool required = false) {
    const auto* v = member(doc, key, required);
    if (!v) return fallback;
    if (!v->IsNumber() || !std::isfinite(v->GetDouble()))
        throw ParseError{std::string("'") + key + "' must be a number"};
    return static_cast<float>(v->GetDouble());
}

Vec2 pair(const rapidjson::Value& doc, const char* key) {
    const auto* v = member(doc, key, false);
    if (!v) return {};
    if (!v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber())
        throw ParseError{std::string("'") + key + "' must be two numbers"};
    return {static_cast<float>((*v)[0].GetDouble()), static_cast<float>((*v)[1].GetDouble())};
}

Color4F colour(const rapidjson::Value& doc, const char* key, Color4F fallback) {
    const auto* v = member(doc, key, false);
    if (!v) return fallback;
    if (!v->IsArray() || v->Size() != 4) throw ParseError{std::string("'") + key + "' must be four numbers"};
    float c[4];
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        if (!(*v)[i].IsNumber()) throw ParseError{std::string("'") + key + "' must be four numbers"};
        c[i] = static_cast<float>((*v)[i].GetDouble());
    }
    return {c[0], c[1], c[2], c[3]};
}

// Besides keeping colours valid, the 0 to 1 range matters to draw, where a float outside the range
// of uint8_t would make the conversion undefined.
Color4F clamped(Color4F c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

} // namespace

// Fails as a whole: a bad field yields nullopt, and the reason is written to error unless that is
// null. On success error is left untouched.
std::optional<ParticleConfig> ParticleConfig::parse(const std::string& json, std::string* error) {
    rapidjson::Document doc;
    // The iterative parser keeps its own stack, so deeply nested input does not use up the call
    // stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    try {
        const auto* format = member(doc, "format", true);
        const auto* version = member(doc, "version", true);
        if (!format->IsString() || std::string(format->GetString()) != "qorvane-particle" || !version->IsInt() ||
            version->GetInt() != 1)
            throw ParseError{"format is not qorvane-particle version 1"};
        ParticleConfig c;
        const auto* texture = member(doc, "texture", true);
        if (!texture->IsString()) throw ParseError{"'texture' must be a file name"};
        c.texture = texture->GetString();
        const auto* max = member(doc, "maxParticles", true);
        // IsInt refuses a value written as 100.0, which rapidjson stores as a double. The upper
        // bound also limits the memory that the constructor reserves.
        if (!max->IsInt() || max->GetInt() < 1 || max->GetInt() > 5000)
            throw ParseError{"'maxParticles' must be a whole number from 1 to 5000"};
        c.maxParticles = max->GetInt();
        c.duration = number(doc, "duration", -1);
        c.emissionRate = std::max(0.0f, number(doc, "emissionRate", 0, true));
        c.life = number(doc, "life", 1, true);
        c.lifeVar = number(doc, "lifeVar", 0);
        c.angle = number(doc, "angle", 0);
        c.angleVar = number(doc, "angleVar", 0);
        c.speed = number(doc, "speed", 0);
        c.speedVar = number(doc, "speedVar", 0);
        c.gravity = pair(doc, "gravity");
        c.posVar = pair(doc, "posVar");
        c.startSize = number(doc, "startSize", 0, true);
        c.startSizeVar = number(doc, "startSizeVar", 0);
        // The end size falls back to the start size just read, so startSize must be parsed first;
        // endColor depends on startColor in the same way. Without end values a particle keeps its
        // size and colour, apart from the variations.
        c.endSize = number(doc, "endSize", c.startSize);
        c.endSizeVar = number(doc, "endSizeVar", 0);
        c.startColor = colour(doc, "startColor", Color4F{});
        c.startColorVar = colour(doc, "startColorVar", Color4F{0, 0, 0, 0});
        c.endColor = colour(doc, "endColor", c.startColor);
        c.endColorVar = colour(doc, "endColorVar", Color4F{0, 0, 0, 0});
        const auto* blend = member(doc, "blend", false);
        if (blend && (!blend->IsString() ||
                      (std::string(blend->GetString()) != "normal" && std::string(blend->GetString()) != "additive")))
            throw ParseError{"'blend' must be normal or additive"};
        c.additive = blend && std::string(blend->GetString()) == "additive";
        return c;
    } catch (const ParseError& e) {
        if (error) *error = e.message;
        return std::nullopt;
    }
}

// Does not return null: a file that is absent, empty or malformed is reported and gives a stopped
// system that emits nothing. Only a malformed one is also logged with its reason.
std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    FileUtils& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(file);
    const std::string text = path.empty() ? std::string() : files.getDataFromFile(path);
    std::string error = "cannot be read";
    std::optional<ParticleConfig> config = text.empty() ? std::nullopt : ParticleConfig::parse(text, &error);
    if (!config) {
        if (!text.empty()) logf("ParticleSystem: %s is malformed: %s", file.c_str(), error.c_str());
        Missing::report("file", file);
        auto empty = create(ParticleConfig{});
        empty->stopSystem();
        return empty;
    }
    return create(*config);
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const ParticleConfig& config) {
    auto system = std::make_shared<ParticleSystem>(config);
    // The constructor does not schedule updates, so a system made without this factory stays still
    // until something else calls update.
    system->scheduleUpdate();
    return system;
}

ParticleSystem::ParticleSystem(ParticleConfig config) : config_(std::move(config)) {
    // Each system gets its own sequence, fixed by the order in which systems are made.
    static uint64_t made = 0;
    setSeed(++made);
    // Emission stops at maxParticles, so this one reservation spares the vector from growing while
    // the system runs.
    particles_.reserve(static_cast<size_t>(std::max(1, config_.maxParticles)));
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::setSeed(uint64_t seed) {
    // splitmix64 of the seed, so that neighbouring seeds start far apart; never zero.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // An xorshift state of zero would stay zero for good, hence the lowest bit is forced on.
    rng_ = (z ^ (z >> 31)) | 1;
}

float ParticleSystem::random11() {
    // xorshift64*
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly. Divided by 2^23 they run from 0 to just under 2, so the
    // result is at least -1 and below 1; for example 12582912 gives 1.5 - 1 = 0.5.
    return static_cast<float>(r >> 40) / static_cast<float>(1 << 23) - 1.0f;
}

// Removes live particles at once and starts the duration over. The random state is kept, so the
// next run differs from the last unless setSeed is called.
void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
}

// Ends emission only; live particles go on moving and fade out through update.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitDebt_ = 0;
}

// Adds at most one particle. The random draws sit in separate statements or in braced lists, which
// evaluate left to right, so a seed gives the same spray every time; reordering them changes the
// effect.
void ParticleSystem::emit(const Affine& toWorld) {
    const ParticleConfig& c = config_;
    Particle p;
    const float life = std::max(0.0f, c.life + c.lifeVar * random11());
    // A particle without life is skipped, which also protects the divisions by life below. The
    // caller still counts it as emitted, so its loop ends.
    if (life <= 0) return;
    p.timeLeft = life;
    const Vec2 local = anchorPointInPoints() + Vec2{c.posVar.x * random11(), c.posVar.y * random11()};
    p.position = toWorld.apply(local);
    const float radians = (c.angle + c.angleVar * random11()) * std::numbers::pi_v<float> / 180.0f;
    const float speed = c.speed + c.speedVar * random11();
    const Vec2 v{std::cos(radians) * speed, std::sin(radians) * speed};
    // Velocities and sizes follow the node's scale and turn, so a scaled system scales its spray.
    p.velocity = {toWorld.a * v.x + toWorld.c * v.y, toWorld.b * v.x + toWorld.d * v.y};
    // The root of the determinant is the mean scale of the two axes: scales of 2 and 8 give
    // sqrt(16) = 4. The absolute value keeps sizes positive in a mirrored node.
    const float scale = std::sqrt(std::fabs(toWorld.a * toWorld.d - toWorld.b * toWorld.c));
    const float startSize = std::max(0.0f, c.startSize + c.startSizeVar * random11()) * scale;
    const float endSize = std::max(0.0f, c.endSize + c.endSizeVar * random11()) * scale;
    p.size = startSize;
    // Rates are per second of this particle's own life: growing from 10 to 30 over 2 seconds gives
    // 10.
    p.sizeDelta = (endSize - startSize) / life;
    const auto vary = [this](Color4F base, Color4F var) {
        return clamped({base.r + var.r * random11(), base.g + var.g * random11(), base.b + var.b * random11(),
                        base.a + var.a * random11()});
    };
    const Color4F start = vary(c.startColor, c.startColorVar);
    const Color4F end = vary(c.endColor, c.endColorVar);
    p.color = start;
    p.colorDelta = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const Affine toWorld = nodeToWorldTransform();
    if (active_) {
        // Only the part of the frame inside the emission's duration emits.
        const float emitting = config_.duration < 0 ? dt : std::clamp(config_.duration - elapsed_, 0.0f, dt);
        elapsed_ += dt;
        // The debt carries fractions of a particle between frames: a rate of 30 over 0.05 seconds
        // adds 1.5, so one particle is emitted and 0.5 waits.
        emitDebt_ += emitting * config_.emissionRate;
        const size_t max = static_cast<size_t>(config_.maxParticles);
        while (emitDebt_ >= 1 && particles_.size() < max) {
            emit(toWorld);
            emitDebt_ -= 1;
        }
        if (particles_.size() >= max) emitDebt_ = std::min(emitDebt_, 1.0f); // a full system does not save up a burst
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }
    // Gravity is turned and scaled by the node's current transform, so turning the node also
    // changes the pull on particles already in flight.
    const Vec2 gravity{toWorld.a * config_.gravity.x + toWorld.c * config_.gravity.y,
                       toWorld.b * config_.gravity.x + toWorld.d * config_.gravity.y};
    // Particles born in this update are stepped here too, by the whole dt, so one whose life is no
    // longer than dt is gone before it is drawn.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0) {
            // The last particle fills the gap, which makes removal cheap but does not keep the
            // drawing order. The index stays put because the particle moved here has not been
            // stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.color = clamped({p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                           p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt});
        ++i;
    }
}

// The node's transform is ignored because positions are in world space already; applying it would
// count it twice.
void ParticleSystem::draw(Renderer& renderer, const Affine&, const DrawContext& context) {
    if (particles_.empty()) return;
    if (!textureLooked_) {
        // Set before the lookup, so a missing texture is searched for and reported once and not
        // again in each frame.
        textureLooked_ = true;
        const std::string path = FileUtils::instance().fullPathForFilename(config_.texture);
        if (!path.empty()) texture_ = TextureCache::instance().load(path);
        if (!texture_) Missing::report("file", config_.texture);
    }
    if (!texture_) return;
    const BlendMode blend = config_.additive ? BlendMode::Additive : BlendMode::Normal;
    const float opacity = context.opacity / 255.0f;
    for (const Particle& p : particles_) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        const Color3B tint{static_cast<uint8_t>(p.color.r * context.color.r),
                           static_cast<uint8_t>(p.color.g * context.color.g),
                           static_cast<uint8_t>(p.color.b * context.color.b)};
        const Color4B c = premultipliedColor(tint, p.color.a * opacity);
        const float h = p.size / 2;
        Quad q;
        const Vec2 corners[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
        // The v coordinate grows downwards in the image, so the lower corners take 1 and the upper
        // ones 0.
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int i = 0; i < 4; ++i)
            q.v[i] = Vertex{p.position + corners[i], c, uvs[i]};
        renderer.drawQuad(texture_.get(), blend, q);
    }
}

} // namespace eng
