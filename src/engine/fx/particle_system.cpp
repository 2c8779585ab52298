/*
 * Emits, moves, collides, ages and draws simple particles on the CPU. Awake seeds the random
 * generator and registers with FxSystem, which calls Simulate once a frame and Draw when
 * rendering. Play and Stop only switch the playing_ and emitting_ flags, apart from the burst and
 * the optional clearing; Simulate turns the emission rate into Emit calls. Births, collisions and
 * deaths pass through SubEmit, which makes other systems emit one particle at that place. Collide
 * refills hits_, which GetCollisionEvents reads until the next step.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/fx/fx_system.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

namespace engine {

void ParticleSystem::Serialize(Archive& ar) {
    ar("duration", duration);
    ar("looping", looping);
    ar("playOnAwake", playOnAwake);
    ar("startLifetime", startLifetime);
    ar("startSpeed", startSpeed);
    ar("startSize", startSize);
    ar("startColor", startColor);
    ar("endColor", endColor);
    ar("endSizeScale", endSizeScale);
    ar("gravityModifier", gravityModifier);
    ar("emissionRate", emissionRate);
    ar("burstCount", burstCount);
    ar("shapeRadius", shapeRadius);
    ar("maxParticles", maxParticles);
    ar("sprite", sprite);
    ar("sortingLayer", sortingLayer);
    ar("sortingOrder", sortingOrder);
    ar("seed", seed);
    ar("stopAction", stopAction);
    ar("collision", collision);
    ar("collidesWith", collidesWith);
    ar("bounce", bounce);
    ar("sendCollisionMessages", sendCollisionMessages);
    ar("subEmitters", subEmitters);
}

void ParticleSubEmitter::Serialize(Archive& ar) {
    ar("system", system);
    ar("type", type);
    ar("properties", properties);
    ar("emitProbability", emitProbability);
}

void ParticleSystem::Awake() {
    // Seeding here makes a given seed repeat the same random sequence; a seed changed after Awake
    // is not picked up.
    rng_.Seed(seed);
    FxSystem::Get().particles.emplace_back(this);
}

void ParticleSystem::OnEnable() {
    // Children are left out because each child system has its own OnEnable.
    if (playOnAwake && !playing_) Play(false);
}

void ParticleSystem::OnDestroy() {
    std::erase_if(FxSystem::Get().particles, [this](const Ref<ParticleSystem>& r) { return r.get() == this || !r; });
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) {
        // A system that is still emitting is left alone, so a repeated Play neither resets its
        // clock nor fires another burst. One that has finished emitting starts over and keeps the
        // particles still in flight.
        if (p->playing_ && p->emitting_) continue;
        p->playing_ = p->emitting_ = true;
        p->time_ = 0;
        p->emitCarry_ = 0;
        if (p->burstCount > 0) p->Emit(p->burstCount);
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* p : Targets(withChildren)) {
        p->playing_ = p->emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Targets(withChildren)) p->particles_.clear();
}

void ParticleSystem::Restart() {
    Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    Play(true);
}

void ParticleSystem::Emit(int count) { EmitAt(transform().position().xy(), count); }

void ParticleSystem::EmitAt(Vec2 origin, int count) {
    const size_t before = particles_.size();
    Vec3 s = transform().lossyScale();
    // One factor serves position, speed and size, so an uneven scale does not distort the burst: a
    // scale of (2, -3) gives 3, and a shapeRadius of 0.5 then reaches 1.5 units.
    float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec2 dir = rng_.InsideUnitCircle();
        // A direction too short to normalize reliably is replaced by straight up.
        Vec2 unit = dir.Length() > 1e-4f ? dir.Normalized() : Vec2{0, 1};
        Particle p;
        p.position = origin + dir * shapeRadius * scale;
        p.velocity = unit * startSpeed * scale;
        // The lower limit keeps the lifetime above zero, since Draw divides by it.
        p.lifetime = std::max(1e-3f, startLifetime * startLifetimeMultiplier);
        p.size = startSize * startSizeMultiplier * scale;
        particles_.push_back(p);
    }
    // Births are reported once the whole batch is stored, starting at the old size so that earlier
    // particles do not fire again.
    for (size_t i = before; i < particles_.size(); ++i) SubEmit(ParticleSubEmitterType::Birth, particles_[i].position);
}

int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
    // The caller sizes the buffer beforehand: it is never grown, and entries past the returned
    // count keep their old contents.
    const size_t n = std::min(buffer.size(), particles_.size());
    std::copy(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(n), buffer.begin());
    return static_cast<int>(n);
}

int ParticleSystem::GetCollisionEvents(GameObject* other, std::vector<ParticleCollisionEvent>& events) const {
    // Cleared before the null test, so stale events never remain in the caller's list.
    events.clear();
    if (!other) return 0;
    for (const Hit& h : hits_)
        if (h.object == other->GetInstanceID()) events.push_back(h.event);
    return static_cast<int>(events.size());
}

ParticleSystem* ParticleSystem::GetSubEmitterSystem(int index) const {
    return index >= 0 && index < subEmittersCount() ? subEmitters[static_cast<size_t>(index)].system.get() : nullptr;
}
ParticleSubEmitterType ParticleSystem::GetSubEmitterType(int index) const {
    return index >= 0 && index < subEmittersCount() ? subEmitters[static_cast<size_t>(index)].type : ParticleSubEmitterType::Birth;
}
int ParticleSystem::GetSubEmitterProperties(int index) const {
    return index >= 0 && index < subEmittersCount() ? subEmitters[static_cast<size_t>(index)].properties : 0;
}
float ParticleSystem::GetSubEmitterEmitProbability(int index) const {
    return index >= 0 && index < subEmittersCount() ? subEmitters[static_cast<size_t>(index)].emitProbability : 0.0f;
}
void ParticleSystem::AddSubEmitter(ParticleSystem* system, ParticleSubEmitterType type, int properties, float emitProbability) {
    subEmitters.push_back({system, type, properties, emitProbability});
}
void ParticleSystem::RemoveSubEmitter(int index) {
    if (index >= 0 && index < subEmittersCount()) subEmitters.erase(subEmitters.begin() + index);
}

void ParticleSystem::SubEmit(ParticleSubEmitterType type, Vec2 at) {
    for (const ParticleSubEmitter& sub : subEmitters) {
        if (sub.type != type) continue;
        ParticleSystem* target = sub.system.get();
        // A system listed as its own sub-emitter is skipped; a Birth entry would otherwise call
        // EmitAt on itself without end.
        if (!target || target == this) continue;
        // A probability of 1 or more draws no random number, so such entries leave the seeded
        // sequence untouched.
        if (sub.emitProbability < 1 && rng_.Value() >= sub.emitProbability) continue;
        target->EmitAt(at, 1);
    }
}

void ParticleSystem::Collide() {
    hits_.clear();
    if (!collision) return;
    QueryFilter2D filter(collidesWith);
    // Trigger colliders are filtered out, so they neither deflect particles nor produce hits.
    filter.Triggers(false);
    for (Particle& p : particles_) {
        const float radius = std::max(1e-3f, p.size * 0.5f);
        for (Collider2D* c : Physics2D::OverlapCircleAll(p.position, radius, filter)) {
            Vec2 closest = Physics2D::ClosestPoint(p.position, c);
            Vec2 out = p.position - closest;
            // When the closest point coincides with the particle's centre there is no outward
            // direction, so the normal opposes the motion, or points up for a particle at rest.
            Vec2 normal = out.Length() > 1e-5f ? out.Normalized() : (p.velocity.Length() > 1e-5f ? p.velocity.Normalized() * -1.0f : Vec2{0, 1});
            // The hit is stored before the bounce, so the event carries the incoming velocity.
            hits_.push_back({c->gameObject()->GetInstanceID(),
                             {{p.position.x, p.position.y, 0}, {normal.x, normal.y, 0}, {p.velocity.x, p.velocity.y, 0}, c}});
            const float into = p.velocity.x * normal.x + p.velocity.y * normal.y;
            // Only motion into the surface is changed, so a particle already leaving is not pulled
            // back. With velocity (0, -4), normal (0, 1) and bounce 0.5, into is -4 and the
            // velocity gains 6 upward, ending at (0, 2).
            if (into < 0) p.velocity -= normal * (into * (1 + bounce));
            SubEmit(ParticleSubEmitterType::Collision, p.position);
        }
    }
    if (!sendCollisionMessages || hits_.empty()) return;
    // One message per object touched, in the order of the first touch.
    std::vector<std::uint64_t> objects;
    for (const Hit& h : hits_)
        if (std::find(objects.begin(), objects.end(), h.object) == objects.end()) objects.push_back(h.object);
    // A listener may destroy this object or one still to be notified, so the owner is held by Ref
    // and the others are looked up again by id.
    Ref<GameObject> self(gameObject());
    for (std::uint64_t id : objects) {
        GameObject* other = static_cast<GameObject*>(ObjectLookup(id));
        if (!other || !self) continue;
        for (Component* c : self->GetComponents<Component>())
            if (auto* l = dynamic_cast<ParticleCollisionListener*>(c); l && c->isActiveAndEnabled()) l->OnParticleCollision(other);
    }
}

void ParticleSystem::Simulate(float dt) {
    // A zero step, as in a paused game, leaves everything as it was, including the hits of the
    // last step.
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= 9.81f * gravityModifier * dt;
        p.position += p.velocity * dt;
    }
    Collide();
    // Deaths are reported before the erase below, while the expired particles still have
    // positions. New particles are emitted after both, so they first move in the next step.
    if (!subEmitters.empty())
        for (const Particle& p : particles_)
            if (p.age >= p.lifetime) SubEmit(ParticleSubEmitterType::Death, p.position);
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_ && enabled()) {
        float rate = emissionRate * emissionRateMultiplier;
        float span = dt;
        // The last step of a one-shot system counts only up to its end: with duration 1, time_
        // 0.95 and dt 0.1, the span is 0.05.
        if (!looping) span = std::max(0.0f, std::min(dt, duration - time_));
        // The fraction carries over so that low rates still emit. At 10 per second and steps of
        // 0.016, each step adds 0.16; the seventh reaches 1.12, emits one particle and keeps 0.12.
        emitCarry_ += rate * span;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        time_ += dt;
        if (time_ >= duration) {
            if (looping) {
                // The remainder is kept so that loops do not drift. A step spanning several
                // durations still fires one burst: with duration 1, a time_ of 2.5 becomes 0.5.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                if (burstCount > 0) Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    // A one-shot system counts as playing until its last particle is gone, so stopAction does not
    // cut off particles in flight.
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        if (stopAction == ParticleStopAction::Destroy) Object::Destroy(gameObject());
    }
}

void ParticleSystem::LoadSprite() {
    if (sprite.empty() || sprite == loadedSprite_) return;
    // Recorded before loading, so the same path is requested once and not on every draw, whatever
    // the load returns.
    loadedSprite_ = sprite;
    image_ = Renderer::Get().LoadImage(Resources::ContentRoot() + "/" + sprite);
}

void ParticleSystem::Draw() {
    LoadSprite();
    float z = transform().position().z;
    for (const Particle& p : particles_) {
        float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        DrawCommand cmd;
        cmd.space = DrawSpace::World;
        cmd.color = Color::Lerp(startColor, endColor, u);
        // The size runs linearly from full to endSizeScale: with endSizeScale 0 it is three
        // quarters at a quarter of the life.
        float size = p.size * (1 + (endSizeScale - 1) * u);
        cmd.center = p.position;
        if (image_) {
            cmd.kind = DrawKind::Image;
            cmd.image = image_;
            cmd.size = {size, size};
        } else {
            cmd.kind = DrawKind::Circle;
            // A circle takes half the size, its radius, while the image above takes the full
            // width.
            cmd.size = {size * 0.5f, size * 0.5f};
        }
        cmd.sortingLayer = sortingLayer;
        cmd.sortingOrder = sortingOrder;
        cmd.z = z;
        cmd.owner = gameObject()->name();
        Renderer::Get().Submit(std::move(cmd));
    }
}

void ParticleSystem::DetachAndDestroy(float seconds) {
    // Detached first, so that destroying the former parent does not take this object along.
    // Emission then stops, and the remaining particles keep moving and fading until the delay runs
    // out.
    transform().SetParent(nullptr, true);
    Stop(true, ParticleStopBehavior::StopEmitting);
    Object::Destroy(gameObject(), seconds);
}

LF_REGISTER_COMPONENT(ParticleSystem)

}  // namespace engine
