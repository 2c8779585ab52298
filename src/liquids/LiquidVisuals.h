#pragma once
// Small visual components of the liquids: conversion effects and colours of sprite drops (each call
// idempotent), the child set-up helpers, the plain-spheres switch the quality tuner uses, bubble
// effects kept alive, a water trigger that turns lava into rocks or stops acid, and a water
// emitter that blackens where acid has mixed into it.
#include <vector>

#include "engine/fluid/fluid_solver.h"
#include "engine/kernel/asset.h"
#include "engine/kernel/object.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class FluidParticleRenderer;
class FluidRenderer;
class FluidEmitter;
class BoxCollider2D;
}  // namespace engine

class WaterVfx : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particleSystem;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Convertation();
    void StopConvertation();
};

class OilVfx : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particleSystem;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Convertation();
};

class GoldVfx : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> PS;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Convertation();
};

class WaterSR : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void Convertation();
};

class AcidSR : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void ConvertationToWater();
    void ConvertationToOil();
};

class AddWaterVfxScriptToChilds : public engine::Component {
public:
    void Awake() override;
};

class AddOilVfxScriptToChilds : public engine::Component {
public:
    void Awake() override;
};

class AddVfxToChilds : public engine::Component {
public:
    engine::TemplateRef ParticleGO;
    engine::Ref<engine::GameObject> temp;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
};

// Plain coloured spheres instead of the fluid surface for the emitter whose particle renderer sits on
// this object. The fluid renderer keeps drawing (it draws every particle through the particle
// renderers); the switch changes how this emitter's particles are drawn.
class SpheresColor : public engine::Component {
public:
    engine::Color color{1, 1, 1, 1};
    engine::Ref<engine::FluidParticleRenderer> particleRenderer;
    engine::Ref<engine::FluidRenderer> fluidRenderer;
    engine::Color oldColor;
    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    // true: the fluid surface in the renderer's own colour; false: spheres in `color`.
    void SwitchColor(bool set);
    bool spheres() const { return spheres_; }

private:
    bool spheres_ = false;
};

class WaterBubbles : public engine::Component {
public:
    std::vector<engine::Ref<WaterVfx>> waterVfxes;
    std::vector<float> mainVfxes;
    void Awake() override;
    void Update() override;
};

class WaterWithLava : public engine::Component {
public:
    engine::Ref<engine::FluidSolver> Solver;
    engine::Ref<engine::FluidEmitter> Lava, Water, Acid, Rocks, WaterAcid;
    std::vector<engine::Ref<engine::BoxCollider2D>> WaterTriggers;
    void Serialize(engine::Archive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnContacts(engine::FluidSolver* sender, const std::vector<engine::FluidContact>& contacts);
    // The body, with the step's collider handles.
    void HandleContacts(const std::vector<engine::FluidContact>& contacts, const std::vector<engine::Collider2D*>& handles);

private:
    std::uint64_t token_ = 0;
    engine::Ref<engine::FluidSolver> joined_;
};

class FluidEmitterTrigger : public engine::Component {
public:
    engine::Ref<engine::FluidEmitter> Water;
    void Serialize(engine::Archive& ar) override;
    void Update() override;
};
