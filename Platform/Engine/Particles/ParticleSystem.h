// Particle systems: a node that emits small textured quads which fly, fall, shrink and change
// colour over their lives. Loaded from our particle `.plist` format (docs/formats.md).
//
// Particles live in world coordinates: once emitted they keep flying where they were let go, so a
// moving system leaves a trail. Time runs on the node's per-frame update, on the scene's clock;
// the random numbers come from the system's own generator, so a system is repeatable and draws
// nothing from the game's random sequence.
#pragma once

#include "Engine/Math/Geometry.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Texture;

/// The recipe of a particle system. Seconds, points, degrees (0 = right, counter-clockwise),
/// colour channels 0..1; each `...Var` is a ± spread.
struct ParticleConfig {
    std::string texture; // packaged image file
    int maxParticles = 1;
    float duration = -1;    // seconds of emission; -1 emits until stopped
    float emissionRate = 0; // particles a second
    float life = 1, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    Vec2 posVar;
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    bool additive = false;

    /// Parses a particle file's text; nothing (and `error` set) when it is malformed.
    static std::optional<ParticleConfig> parse(const std::string& json, std::string* error);
};

class ParticleSystem : public Node {
public:
    /// A system from a particle file found along the search paths. A missing or malformed file
    /// is reported as missing and gives a system that never emits.
    static std::shared_ptr<ParticleSystem> create(const std::string& file);
    /// A system from a recipe in memory.
    static std::shared_ptr<ParticleSystem> create(const ParticleConfig& config);
    explicit ParticleSystem(ParticleConfig config);
    ~ParticleSystem() override;

    /// Starts over: every particle gone, the emission clock at zero, emitting.
    void resetSystem();
    /// Stops emitting; the particles already out live out their lives.
    void stopSystem();
    /// True while the system emits.
    bool isActive() const { return active_; }
    /// Particles alive now.
    size_t particleCount() const { return particles_.size(); }
    /// Restarts the system's random sequence; the same seed gives the same particles.
    void setSeed(uint64_t seed);
    const ParticleConfig& config() const { return config_; }

    struct Particle {
        Vec2 position;                 // world points
        Vec2 velocity;                 // points a second
        float size = 0, sizeDelta = 0; // points, points a second
        Color4F color, colorDelta;     // per second
        float timeLeft = 0;            // seconds
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world, const DrawContext& context) override;

private:
    float random11(); // uniform in [-1, 1]
    void emit(const Affine& toWorld);

    ParticleConfig config_;
    std::vector<Particle> particles_;
    bool active_ = true;
    float elapsed_ = 0;
    float emitDebt_ = 0; // particles owed by the emission rate
    uint64_t rng_ = 0;
    std::shared_ptr<Texture> texture_;
    bool textureLooked_ = false;
};

} // namespace eng
