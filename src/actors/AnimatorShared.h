#pragma once
// What the level animator and the duel animator do alike: firing their timed actions once per pass
// of the track-0 entry through each action's time, and attaching an object to a separator slot's
// bone.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/anim/animation_reference.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/material.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/sequence.h"

namespace engine {
class SkeletonAnimation;
class SkeletonMeshRenderer;
class Transform;
}  // namespace engine

namespace actors {

// A play speed for one animation, as the level and duel animators both list them.
struct SpeedByAnimation {
    engine::AssetRef<engine::AnimationReference> animation;
    float timeScale = 1;
    void Serialize(engine::Archive& ar);
};

// How many times a track entry's animation passed time `at` while its track time went from
// `before` (exclusive) to `now` (inclusive): once at most for a single play, once per loop for a
// loop.
inline int AnimationPasses(float at, float before, float now, float end, bool loop) {
    if (!loop || end <= 0) {
        const float a = std::min(before, end), b = std::min(now, end);
        return a < at && at <= b ? 1 : 0;
    }
    if (at > end) return 0;  // a looping animation never gets there
    // The track times at + k x end (k >= 0) in (before, now].
    const double lastBefore = std::max(std::floor((static_cast<double>(before) - at) / end), -1.0);
    const double lastNow = std::floor((static_cast<double>(now) - at) / end);
    return lastNow > lastBefore ? static_cast<int>(lastNow - lastBefore) : 0;
}

// The memory of the last check: the entry checked and its track time then. A new entry (or a
// restarted one) counts from before 0.
struct TimedEventCursor {
    engine::TrackEntry* entry = nullptr;
    engine::Animation* animation = nullptr;
    float trackTime = 0;

    // Fires the actions of `events` (records with `asset` and `eventsAtTime`, each with `time` and
    // `actionsAtTime`) whose time `cur` has passed since the last check; `trackTime` takes the
    // entry's animation time when it plays one of them. Actions may register more events: only those
    // there at the start are walked.
    template <class Events>
    void Fire(engine::TrackEntry* cur, Events& events, float& animationTime) {
        if (!cur) return;
        const float now = cur->trackTime;
        float before = -1;
        if (cur == entry && cur->animation == animation && now >= trackTime) before = trackTime;
        entry = cur;
        animation = cur->animation;
        trackTime = now;
        const float end = cur->AnimationEnd();
        const size_t n = events.size();
        for (size_t i = 0; i < n; ++i) {
            if (!events[i].asset || events[i].asset->GetAnimation() != cur->animation) continue;
            animationTime = cur->AnimationTime();
            const size_t m = events[i].eventsAtTime.size();
            for (size_t k = 0; k < m; ++k) {
                auto ev = events[i].eventsAtTime[k];
                if (!ev.actionsAtTime) continue;
                for (int p = AnimationPasses(ev.time, before, now, end, cur->loop); p > 0; --p)
                    ev.actionsAtTime();
            }
        }
    }
};

// A new object "BoneFollower_<target>" at the bone of the separator slot named `boneName` of `world`,
// following that bone (neither its rotation nor the flip), with the target as its child at its
// origin. False, with nothing made, when no separator slot has that name.
bool AttachToSeparatorSlot(engine::SkeletonAnimation* world, const engine::Transform& owner,
                           engine::Transform* target, const std::string& boneName);

// The creature fades: "_Color" of the renderer's material white or black at once; and a sequence
// that blends a copy of the material (named `copyName`, kept in `lateUpdateMaterial`) from the other
// colour to that one over `duration` (0 or less: at once). `renderer` is asked again every frame
// (the skeleton may go); the sequence ends when it answers none.
void SetFadeColor(engine::SkeletonMeshRenderer* renderer, bool white);
engine::Sequence FadeRenderer(std::function<engine::SkeletonMeshRenderer*()> renderer,
                              engine::MaterialRef& lateUpdateMaterial, std::string copyName, bool toWhite,
                              float duration);
// Scales `t` from its local scale x `from` to x `to` over `duration`, ending exactly at the end
// scale (0 or less: at once).
engine::Sequence ScaleTransform(engine::Transform& t, float from, float to, float duration);

}  // namespace actors
