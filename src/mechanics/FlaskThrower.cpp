/*
 * Throws a bottle along a curved path and releases its contents where it lands. ThrowFlaskFromTo
 * starts the flight as a coroutine on the liquid hub, and IEThrowRoutine moves the bottle and then
 * calls FlaskToPosition. That step takes one prepared gas cloud or fluid emitter from a shared
 * stock, so throws use the stock up, and with none left the flask lands without effect.
 */
#include "mechanics/FlaskThrower.h"

#include <cmath>

#include "engine/fluid/fluid_emitter.h"
#include "engine/kernel/log.h"
#include "engine/kernel/time.h"
#include "engine/render/sprite_renderer.h"
#include "liquids/FluidInteraction.h"
#include "mechanics/InitFlaskEmmitter.h"

void FlaskThrower::Serialize(engine::Archive& ar) {
    ar("flaskType", flaskType);
    ar("m_flask", m_flask);
    ar("flaskButton", flaskButton);
    ar("bottleImage", bottleImage);
}

engine::Vec3 FlaskThrower::FlightPoint(engine::Vec3 from, engine::Vec3 to, float t) {
    const engine::Vec3 dir = (to - from).Normalized();
    const engine::Vec3 side{-dir.y, dir.x, dir.z};
    const float s = engine::mathf::Clamp01(t);
    const float a = 2.7f * std::sin(engine::kPi * t);
    // The sideways bend is scaled by s along with the distance, so it peaks past the middle. From
    // (0, 0) to (4, 0), t = 0.5 gives a = 2.7 and the point (2, 1.35); the bend lies to the left
    // of the direction of travel.
    return from + (to + side * a - from) * s;
}

void FlaskThrower::ThrowFlaskFromTo(engine::Vec3 fromPosition, engine::Vec3 toPosition) {
    FluidInteraction* hub = FluidInteraction::Get();
    if (!hub || !hub->isSetUp()) {
        engine::Log::Error("FlaskThrower: no liquid hub in the level; the " + Flask::TypeName(flaskType) +
                           " flask is not thrown");
        return;
    }
    // The thrower is passed by value, so the coroutine works on its own copy and the original may
    // go away during the flight.
    hub->StartCoroutine(IEThrowRoutine(fromPosition, toPosition, *this));
}

engine::Sequence FlaskThrower::IEThrowRoutine(engine::Vec3 fromPosition, engine::Vec3 toPosition, FlaskThrower thrower) {
    engine::GameObject* bottle = engine::GameObject::Create(thrower.m_flask.nameDescrpt);
    bottle->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
    auto* sprite = bottle->AddComponent<engine::SpriteRenderer>();
    sprite->shape = engine::SpriteShape::Image;
    sprite->sprite = thrower.bottleImage;
    sprite->sortingOrder = 20;
    engine::Ref<engine::GameObject> bottleRef(bottle);
    float t = 0;
    while (t < 1) {
        // The flight takes about a second whatever the distance, since t grows with time alone.
        t += engine::Time::deltaTime;
        if (engine::GameObject* b = bottleRef.get()) {
            b->transform().SetPosition(FlightPoint(fromPosition, toPosition, t));
            b->transform().Rotate({0, 0, 750.0f * engine::Time::deltaTime});
        }
        co_await engine::NextFrame();
    }
    // The landing uses the target position and not the bottle, so the contents are released even
    // if the bottle was destroyed on the way.
    FlaskToPosition(thrower.m_flask.flaskType, toPosition);
    if (engine::GameObject* b = bottleRef.get()) engine::Object::Destroy(b);
    co_await engine::NextFrame();
}

void FlaskThrower::FlaskToPosition(Flask::EFlaskType type, engine::Vec3 toPosition) {
    const engine::Vec3 landing{toPosition.x, toPosition.y, 0};
    if (type == Flask::EFlaskType::Gas) {
        // This has to run before the empty check, because the cloud taken from the back is used
        // below without a null test.
        InitFlaskEmmitter::DropGoneClouds();
        if (InitFlaskEmmitter::gazDict.empty()) return;
        InitFlaskEmmitter::GasEntry entry = InitFlaskEmmitter::gazDict.back();
        InitFlaskEmmitter::gazDict.pop_back();
        engine::GameObject* cloud = entry.first.get();
        cloud->SetActive(true);
        for (const auto& ref : entry.second)
            if (engine::ParticleSystem* ps = ref.get(); ps && !ps->isPlaying()) ps->Play();
        cloud->transform().SetPosition(landing);
        return;
    }
    FluidInteraction::EmitterList* list = type == Flask::EFlaskType::Lava    ? &FluidInteraction::LavaFlask
                                          : type == Flask::EFlaskType::Water ? &FluidInteraction::WaterFlask
                                                                             : &FluidInteraction::AcidFlask;
    // Removing dead references first means that back() below yields a live emitter, and that a
    // list of nothing but dead ones counts as empty.
    std::erase_if(*list, [](const engine::Ref<engine::FluidEmitter>& e) { return !e; });
    if (list->empty()) {
        engine::Log::Info("Not have flask in list");
        return;
    }
    engine::Ref<engine::FluidEmitter> emitter = list->back();
    if (FluidInteraction* hub = FluidInteraction::Get()) hub->ChangeEmitterOn(emitter.get());
    emitter->TeleportAll(landing);
    // Taking the emitter out of the list makes the next throw of this kind use another one.
    list->pop_back();
}
