#pragma once
// The sounds of moving props: a rolling ball (a loop while it rolls, a knock on walls, a thud when it
// comes to rest) and falling cargo (a fall sound while it drops, a hit on landing; silent during the
// level's first second). "Touching" means a contact was reported since the last frame ended.
#include "core/audio/RandomPlaySound.h"
#include "engine/audio/audio_source.h"
#include "engine/kernel/object.h"
#include "engine/kernel/sequence.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

class Deathball_Sounds : public engine::Component {
public:
    static constexpr float maxLoopVol = 0.5f, maxWallVol = 0.5f, maxHitVol = 0.5f;

    // --- fields, in declaration order ---
    engine::Ref<engine::Rigidbody2D> rigidbody2D;
    engine::Ref<engine::AudioSource> HitAS, WallAS, LoopAS;
    float minSpeed = 0.1f;
    float curSpeed = 0, prevSpeed = 0;
    float wallSoundNormalAngle = 100;
    bool hasCollision = false;

    void Serialize(engine::Archive& ar) override;
    void Start() override { CheckSoundOn(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override { hasCollision = false; }
    void OnCollisionEnter2D(const engine::Collision2D& c) override { OnContact(c); }
    void OnCollisionStay2D(const engine::Collision2D& c) override { OnContact(c); }
    void CheckSoundOn();

private:
    void OnContact(const engine::Collision2D& c);
};

class CargoAudioManager : public engine::Component {
public:
    // --- fields, in declaration order ---
    engine::Ref<RandomPlaySound> CargoFallSounds, CargoHitSounds;
    engine::Ref<engine::Rigidbody2D> rigidbody2;
    bool hasCollision = false;
    bool canPlay = false;
    bool canReplayFall = true;

    void Serialize(engine::Archive& ar) override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnCollisionStay2D(const engine::Collision2D&) override { hasCollision = true; }

private:
    engine::Sequence AllowAfterASecond();
    engine::Sequence RearmFall();
    bool FallSoundPlaying() const;
    bool rearmWhenFree_ = false;  // re-arm the fall sound at the end of the next frame without contact
};
