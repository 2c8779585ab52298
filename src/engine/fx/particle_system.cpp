#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/archive.h"
#include "engine/fx/fx_system.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"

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
}

void ParticleSystem::Awake() {
    rng_.Seed(seed);
    FxSystem::Get().particles.emplace_back(this);
}

void ParticleSystem::OnEnable() {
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

void ParticleSystem::Emit(int count) {
    Vec2 origin = transform().position().xy();
    Vec3 s = transform().lossyScale();
    float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec2 dir = rng_.InsideUnitCircle();
        Vec2 unit = dir.Length() > 1e-4f ? dir.Normalized() : Vec2{0, 1};
        Particle p;
        p.position = origin + dir * shapeRadius * scale;
        p.velocity = unit * startSpeed * scale;
        p.lifetime = std::max(1e-3f, startLifetime * startLifetimeMultiplier);
        p.size = startSize * startSizeMultiplier * scale;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= 9.81f * gravityModifier * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_ && enabled()) {
        float rate = emissionRate * emissionRateMultiplier;
        float span = dt;
        if (!looping) span = std::max(0.0f, std::min(dt, duration - time_));
        emitCarry_ += rate * span;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        time_ += dt;
        if (time_ >= duration) {
            if (looping) {
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                if (burstCount > 0) Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
        if (stopAction == ParticleStopAction::Destroy) Object::Destroy(gameObject());
    }
}

void ParticleSystem::Draw() {
    if (!sprite.empty() && sprite != loadedSprite_) {
        loadedSprite_ = sprite;
        image_ = Renderer::Get().LoadImage(Resources::ContentRoot() + "/" + sprite);
    }
    float z = transform().position().z;
    for (const Particle& p : particles_) {
        float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        DrawCommand cmd;
        cmd.space = DrawSpace::World;
        cmd.color = Color::Lerp(startColor, endColor, u);
        float size = p.size * (1 + (endSizeScale - 1) * u);
        cmd.center = p.position;
        if (image_) {
            cmd.kind = DrawKind::Image;
            cmd.image = image_;
            cmd.size = {size, size};
        } else {
            cmd.kind = DrawKind::Circle;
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
    transform().SetParent(nullptr, true);
    Stop(true, ParticleStopBehavior::StopEmitting);
    Object::Destroy(gameObject(), seconds);
}

LF_REGISTER_COMPONENT(ParticleSystem)

}  // namespace engine
