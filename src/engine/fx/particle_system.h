#pragma once
// A visual particle effect: particles emitted from a circle around the object (radius
// `shapeRadius`) at `emissionRate` per second plus a burst at the start, flying outward at
// `startSpeed`, pulled by gravity, shrinking or growing to `endSizeScale` and fading from
// `startColor` to `endColor` over their life. Drawn as circles, or as an image ("sprite", the first
// cell of a sheet) when set. Particles live in world space: moving the emitter leaves them behind.
//
// Simulated in the effects system's frame step (after Update, before LateUpdate) on the scaled
// frame step; drawn in Render. Random draws come from the effect's own generator (seed), so runs
// repeat exactly.
#include <string>
#include <vector>

#include "engine/kernel/object.h"
#include "engine/random.h"
#include "engine/render/renderer.h"

namespace engine {

enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };
// What happens once a played effect has stopped and its last particle is gone.
enum class ParticleStopAction { None = 0, Destroy = 1 };

struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1, size = 0.1f;
};

class Collider2D;
class ParticleSystem;

// One particle touching a 2D collider in a simulation step.
struct ParticleCollisionEvent {
    Vec3 intersection;           // the particle's centre at the touch
    Vec3 normal;                 // out of the collider
    Vec3 velocity;               // the particle's velocity before the touch
    Collider2D* colliderComponent = nullptr;
};

// Implemented by components that want the collision messages of a particle effect on their object:
// after each simulation step, one call per object the effect's particles touched (in the order of
// the first touch), while the effect sends collision messages.
class ParticleCollisionListener {
public:
    virtual ~ParticleCollisionListener() = default;
    virtual void OnParticleCollision(GameObject* other) = 0;
};

// What starts a sub-emitter: a particle's birth, its touching a collider or its death.
enum class ParticleSubEmitterType { Birth = 0, Collision = 1, Death = 2 };
// What a sub-emitter's particles take over from the particle that starts them (bit set).
enum ParticleSubEmitterProperties : int {
    InheritNothing = 0,
    InheritColor = 1,
    InheritSize = 2,
    InheritLifetime = 8,
    InheritEverything = 31,
};

struct ParticleSubEmitter {
    Ref<ParticleSystem> system;
    ParticleSubEmitterType type = ParticleSubEmitterType::Death;
    int properties = InheritNothing;
    float emitProbability = 1;
    void Serialize(Archive& ar);
};

class ParticleSystem : public Component {
public:
    float duration = 1;        // seconds of emission per cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 1;
    float startSize = 0.1f;
    float startLifetimeMultiplier = 1;
    float startSizeMultiplier = 1;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float endSizeScale = 1;
    float gravityModifier = 0;  // times the world's 9.81 downward
    float emissionRate = 10;    // particles per second
    float emissionRateMultiplier = 1;
    int burstCount = 0;         // emitted at the start of each cycle
    float shapeRadius = 0.1f;
    int maxParticles = 200;
    std::string sprite;         // image under content/; empty: circles
    int sortingLayer = 0;
    int sortingOrder = 0;
    std::uint64_t seed = 1;
    ParticleStopAction stopAction = ParticleStopAction::None;  // Destroy: the effect's object removes itself
    // Collisions with 2D colliders (not triggers) on the layers of `collidesWith`: a touching
    // particle loses its speed into the collider (times `bounce` it comes back out).
    bool collision = false;
    std::uint32_t collidesWith = 0xFFFFFFFFu;
    float bounce = 0;
    bool sendCollisionMessages = false;
    std::vector<ParticleSubEmitter> subEmitters;

    void Serialize(Archive& ar) override;
    void Awake() override;
    void Preload() override { LoadSprite(); }
    void OnEnable() override;
    void OnDestroy() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Restart();  // stop, clear, play
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // For helpers that move live particles (an advector carrying them with a liquid).
    std::vector<Particle>& mutableParticles() { return particles_; }
    // Copies the live particles into the front of `buffer` (no more than its size) and returns how
    // many it copied; entries past them keep what they held.
    int GetParticles(std::vector<Particle>& buffer) const;
    // The collision events of the last simulation step with the colliders of `other`; returns
    // their number.
    int GetCollisionEvents(GameObject* other, std::vector<ParticleCollisionEvent>& events) const;

    // --- sub-emitters ---
    int subEmittersCount() const { return static_cast<int>(subEmitters.size()); }
    ParticleSystem* GetSubEmitterSystem(int index) const;
    ParticleSubEmitterType GetSubEmitterType(int index) const;
    int GetSubEmitterProperties(int index) const;
    float GetSubEmitterEmitProbability(int index) const;
    void AddSubEmitter(ParticleSystem* system, ParticleSubEmitterType type, int properties, float emitProbability = 1);
    void RemoveSubEmitter(int index);
    // Emits `count` particles at a world point (sub-emitters start there).
    void EmitAt(Vec2 point, int count);

    // Unparents the effect (keeping its world pose), stops its emission and destroys its object
    // after `seconds` of game time.
    void DetachAndDestroy(float seconds);

    void Simulate(float dt);
    void Draw();

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void Collide();
    void SubEmit(ParticleSubEmitterType type, Vec2 at);
    struct Hit {
        std::uint64_t object;
        ParticleCollisionEvent event;
    };
    std::vector<Hit> hits_;
    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false;
    float time_ = 0, emitCarry_ = 0;
    Random rng_;
    ImageRef image_;
    std::string loadedSprite_;
    void LoadSprite();  // the image of `sprite`, when it changed
};

}  // namespace engine
