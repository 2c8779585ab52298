#pragma once
// The slicing surface of the rats levels: a full-screen widget that takes the finger's press, drag
// and release. Each event is first passed on through the static notices (the level camera and the
// flask controls listen); the slicer object follows the finger with its trail and, in the rats
// round, every drag segment slices what it crosses and the finger collects the coins near it.
#include <vector>

#include "core/rig/Singleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/trail_renderer.h"
#include "engine/kernel/event.h"
#include "engine/render/sprite_renderer.h"
#include "engine/widgets/event_system.h"

class ISlisable;

class SliceRect : public Singleton<SliceRect>,
                  public engine::IPointerDownHandler,
                  public engine::IDragHandler,
                  public engine::IPointerUpHandler {
public:
    enum class ESliceLogic { RatsMiniGame = 0, MainGame = 1, ThrowBottle = 2 };

    // --- fields, in declaration order ---
    engine::Ref<engine::GameObject> Slicer;
    engine::Ref<engine::TrailRenderer> sliceTrailRender;
    static inline std::vector<ISlisable*> allSlisable;  // kept for the data; nothing reads it
    std::vector<engine::AudioClipRef> sliceClips;
    engine::Ref<engine::AudioSource> m_source;
    ESliceLogic sliceLogic = ESliceLogic::RatsMiniGame;
    static inline engine::Event<const engine::PointerEventData&> onDrag;
    static inline engine::Event<const engine::PointerEventData&> onPointerUp;
    static inline engine::Event<const engine::PointerEventData&> onPointerDown;
    engine::Ref<engine::Camera> cam;
    engine::Vec3 lastDragPosition;

    // Damage of one slice, and of one while the developer key D is held.
    static constexpr float kSliceDamage = 10;
    static constexpr float kDevSliceDamage = 1000;

    void Serialize(engine::Archive& ar) override;
    void Awake() override;
    void OnDestroy() override;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    // Slices along the segment from the slicer to p and collects the coins near p.
    void RatsOnDrag(const engine::PointerEventData& data, engine::Vec3 p);

    // The pointer's world point through the camera, at depth 0.
    engine::Vec3 WorldPoint(engine::Vec2 screen) const;

private:
    void ShowTrail(bool on);
    void PlaySliceClip();
};
