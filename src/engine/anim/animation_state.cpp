/*
 * Plays animations on numbered tracks and turns them into a skeleton's pose. SetAnimation puts a
 * new entry in a track's slot and may keep the replaced one as mixingFrom; Update advances times,
 * ends fades and raises notices; Apply samples the current times into bones and slots without
 * changing an entry. An entry counts as shown once Update has stepped it, which decides what its
 * successor fades from. Entries move from live_ to retired_ when dropped, so pointers held by
 * callers stay readable for a while.
 */
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton.h"
#include "engine/kernel/log.h"

namespace engine {

namespace {

// Dropped entries kept alive for handlers and callers that still hold their pointer; one more
// retirement destroys the oldest.
constexpr size_t kRetiredKept = 64;

struct BonePose {
    float x, y, rotation, scaleX, scaleY;
};

// Holds the first and last value outside the key range, so in between there is a key on both sides
// of t. The keys must be sorted and not empty.
template <class V, class L>
V Sample(const std::vector<Key<V>>& keys, float t, L lerp) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key<V>& k) { return x < k.time; });
    const Key<V>& b = *it;
    const Key<V>& a = *(it - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (t - a.time) / span : 1.0f;
    return lerp(a.value, b.value, u);
}

void SetupPose(const SkeletonData& data, std::vector<BonePose>& pose) {
    pose.resize(data.bones.size());
    for (size_t i = 0; i < pose.size(); ++i) {
        const BoneData& b = data.bones[i];
        pose[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
}

// Moves the keyed properties of `pose` toward the animation's values at `time` by `alpha`.
void ApplyTimelines(const Animation& anim, float time, const SkeletonData& data, std::vector<BonePose>& pose, float alpha) {
    for (const BoneTimeline& tl : anim.bones) {
        // The pose has one element per bone of the data, so this check covers the setup look-up
        // too.
        if (tl.bone < 0 || tl.bone >= static_cast<int>(pose.size())) continue;
        const BoneData& setup = data.bones[static_cast<size_t>(tl.bone)];
        BonePose& p = pose[static_cast<size_t>(tl.bone)];
        if (!tl.rotate.empty()) {
            float r = setup.rotation + Sample(tl.rotate, time, [](float a, float b, float u) { return a + (b - a) * u; });
            // Goes by the angle difference, not the plain one, so a blend across the wrap of the
            // circle does not spin the long way round.
            p.rotation += mathf::DeltaAngle(p.rotation, r) * alpha;
        }
        if (!tl.translate.empty()) {
            Vec2 v = Sample(tl.translate, time, [](Vec2 a, Vec2 b, float u) { return Vec2::Lerp(a, b, u); });
            p.x += (setup.x + v.x - p.x) * alpha;
            p.y += (setup.y + v.y - p.y) * alpha;
        }
        if (!tl.scale.empty()) {
            Vec2 v = Sample(tl.scale, time, [](Vec2 a, Vec2 b, float u) { return Vec2::Lerp(a, b, u); });
            // Scale keys multiply the setup scale, while rotation and translation keys add to the
            // setup value: setup 2 with key 1.5 aims at 3.
            p.scaleX += (setup.scaleX * v.x - p.scaleX) * alpha;
            p.scaleY += (setup.scaleY * v.y - p.scaleY) * alpha;
        }
    }
}

void ApplySlots(const Animation& anim, float time, Skeleton& skeleton) {
    auto& slots = skeleton.slots();
    for (const SlotTimeline& tl : anim.slots) {
        if (tl.slot < 0 || tl.slot >= static_cast<int>(slots.size())) continue;
        Slot& s = slots[static_cast<size_t>(tl.slot)];
        if (!tl.attachment.empty()) {
            // Stepped: the last key at or before the time; before the first key the setup attachment.
            const std::string* name = nullptr;
            for (const auto& k : tl.attachment)
                if (k.time <= time) name = &k.value;
            if (name) s.attachmentName = *name;
        }
        if (!tl.color.empty())
            s.color = Sample(tl.color, time, [](Color a, Color b, float u) { return Color::Lerp(a, b, u); });
    }
}

}  // namespace

// ---------------------------------------------------------------- TrackEntry
float TrackEntry::AnimationTime() const {
    // With a duration of 2, a track time of 5 reads 1 when looping and 2 otherwise.
    float d = AnimationEnd();
    if (d <= 0) return 0;
    if (loop) return std::fmod(trackTime, d);
    return std::min(trackTime, d);
}

bool TrackEntry::IsComplete() const { return completed_; }

const std::string& TrackEntry::AnimationName() const {
    static const std::string none;
    return animation ? animation->name : none;
}

float TrackEntry::MixAlpha() const {
    // A zero mix duration means an immediate switch, even while mixingFrom is still set until the
    // next Update.
    if (!mixingFrom || mixDuration <= 0) return 1;
    return std::clamp(mixTime / mixDuration, 0.0f, 1.0f);
}

// ---------------------------------------------------------------- AnimationState
TrackEntry* AnimationState::NewEntry(int track, Animation* animation, bool loop) {
    auto e = std::make_unique<TrackEntry>();
    e->animation = animation;
    e->trackIndex = track;
    e->loop = loop;
    TrackEntry* raw = e.get();
    live_.push_back(std::move(e));
    return raw;
}

// Hands ownership from live_ to retired_. Null, or an entry that was already retired, is ignored.
void AnimationState::Retire(TrackEntry* e) {
    if (!e) return;
    auto it = std::find_if(live_.begin(), live_.end(), [e](const auto& p) { return p.get() == e; });
    if (it == live_.end()) return;
    retired_.push_back(std::move(*it));
    live_.erase(it);
    while (retired_.size() > kRetiredKept) retired_.pop_front();
}

TrackEntry* AnimationState::SetAnimation(int track, Animation* animation, bool loop) {
    if (!animation) {
        Log::Error("SetAnimation: no animation given for track " + std::to_string(track));
        return nullptr;
    }
    if (track < 0) return nullptr;
    // Tracks skipped over get empty slots: setting track 3 first leaves 0 to 2 null.
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(static_cast<size_t>(track) + 1, nullptr);
    TrackEntry* current = tracks_[static_cast<size_t>(track)];
    TrackEntry* entry = NewEntry(track, animation, loop);
    if (current) {
        entry->mixDuration = defaultMix;
        // If A is showing and B is replaced by C before any Update, C fades from A and B is
        // retired below.
        if (!current->applied_) {
            // Never shown: fade from what was showing before it instead.
            entry->mixingFrom = current->mixingFrom;
            current->mixingFrom = nullptr;
        } else {
            // Only one earlier entry is kept per fade, so a fade still running is cut off here and
            // chains cannot grow.
            Retire(current->mixingFrom);
            current->mixingFrom = nullptr;
            entry->mixingFrom = current;
        }
    }
    // Stored before the notices, so that an End handler asking for the current entry gets the new
    // one.
    tracks_[static_cast<size_t>(track)] = entry;
    if (current) {
        End.Invoke(current);
        if (current != entry->mixingFrom) Retire(current);
    }
    Start.Invoke(entry);
    return entry;
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop, const SkeletonData* data) {
    Animation* a = data ? data->FindAnimation(name) : nullptr;
    if (!a) {
        Log::Error("Animation not found: " + name);
        return nullptr;
    }
    return SetAnimation(track, a, loop);
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    // An empty track has nothing to fade out, so no entry is made.
    if (!GetCurrent(track)) return nullptr;
    TrackEntry* e = SetAnimation(track, Animation::Empty(), false);
    // Replaces the default mix after SetAnimation returns, so a Start handler still sees the
    // default.
    if (e) e->mixDuration = mixDuration;
    return e;
}

void AnimationState::SetEmptyAnimations(float mixDuration) {
    for (int t = 0; t < TrackCount(); ++t) SetEmptyAnimation(t, mixDuration);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[static_cast<size_t>(track)];
}

void AnimationState::ClearTrack(int track) {
    TrackEntry* e = GetCurrent(track);
    if (!e) return;
    // Emptied before End is raised, so a handler finds the track free and may start a new
    // animation on it.
    tracks_[static_cast<size_t>(track)] = nullptr;
    End.Invoke(e);
    Retire(e->mixingFrom);
    e->mixingFrom = nullptr;
    Retire(e);
}

void AnimationState::ClearTracks() {
    for (int t = 0; t < TrackCount(); ++t) ClearTrack(t);
}

void AnimationState::Update(float dt) {
    dt *= timeScale;
    for (int t = 0; t < TrackCount(); ++t) {
        // Read afresh for each track, since a handler run for an earlier one may have replaced or
        // cleared this entry.
        TrackEntry* e = tracks_[static_cast<size_t>(t)];
        if (e) UpdateEntry(t, e, dt * e->timeScale);
    }
}

void AnimationState::UpdateEntry(int track, TrackEntry* e, float dt) {
    // Any notice may change the track. The walk stops once e is no longer current, so a replaced
    // animation raises no further events.
    auto stillCurrent = [&] { return GetCurrent(track) == e; };
    if (TrackEntry* from = e->mixingFrom) {
        // The outgoing entry only advances its time; it raises no events or completion while it
        // fades.
        from->trackTime += dt * from->timeScale;
        e->mixTime += dt;
        if (e->mixTime >= e->mixDuration) {
            e->mixingFrom = nullptr;
            Retire(from);
        }
    }
    float prev = e->trackTime;
    float now = prev + dt;
    e->trackTime = now;
    e->applied_ = true;
    const Animation* anim = e->animation;
    float d = anim ? anim->duration : 0;

    if (!e->loop || d <= 0) {
        if (anim && now > prev)
            for (const EventKey& k : anim->events) {
                if (k.time > d) break;
                // The step covers its start but not its end: an event at 0 fires on the first
                // step, and one exactly at `now` waits for the next, so none fires twice. The
                // break above relies on events sorted by time.
                if (prev <= k.time && k.time < now) {
                    EventNotice.Invoke(e, k);
                    if (!stillCurrent()) return;
                }
            }
        // Raised once for an entry that does not loop, though its track time runs on past the end.
        if (!e->completed_ && now >= d) {
            e->completed_ = true;
            Complete.Invoke(e);
        }
        return;
    }

    // Looping: walk the passes the step covers, events of a pass before its completion.
    if (now <= prev) return;
    // With duration 1, a step from 0.9 to 1.2 covers passes 0 and 1: events from 0.9 on, the
    // completion at 1, then the events of the new pass before 0.2.
    long firstPass = static_cast<long>(std::floor(prev / d));
    long lastPass = static_cast<long>(std::floor(now / d));
    for (long pass = firstPass; pass <= lastPass; ++pass) {
        float base = static_cast<float>(pass) * d;
        for (const EventKey& k : anim->events) {
            if (k.time >= d) break;
            float at = base + k.time;
            if (prev <= at && at < now) {
                EventNotice.Invoke(e, k);
                if (!stillCurrent()) return;
            }
        }
        float end = base + d;
        // Includes `now` but not `prev`, the reverse of the events, so a step landing exactly on
        // the end completes the pass at once and the next step does not repeat it.
        if (prev < end && end <= now) {
            e->completed_ = true;
            Complete.Invoke(e);
            if (!stillCurrent()) return;
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    const SkeletonData& data = skeleton.data();
    std::vector<BonePose> pose;
    SetupPose(data, pose);
    // Slots start from setup on each call, so an attachment or colour set by an animation that has
    // ended does not linger.
    skeleton.SetSlotsToSetupPose();
    for (int t = 0; t < TrackCount(); ++t) {
        const TrackEntry* e = tracks_[static_cast<size_t>(t)];
        if (!e || !e->animation) continue;
        float alpha = e->MixAlpha();
        // Only track 0 blends two full poses. Higher tracks lie on top of the result and do not
        // sample their outgoing entry.
        if (t == 0 && e->mixingFrom && e->mixingFrom->animation && alpha < 1) {
            // Blend the whole pose: bones the new animation does not key fade toward the setup pose.
            std::vector<BonePose> to;
            SetupPose(data, to);
            ApplyTimelines(*e->mixingFrom->animation, e->mixingFrom->AnimationTime(), data, pose, 1);
            ApplyTimelines(*e->animation, e->AnimationTime(), data, to, 1);
            for (size_t i = 0; i < pose.size(); ++i) {
                BonePose& p = pose[i];
                const BonePose& q = to[i];
                p.x += (q.x - p.x) * alpha;
                p.y += (q.y - p.y) * alpha;
                p.rotation += mathf::DeltaAngle(p.rotation, q.rotation) * alpha;
                p.scaleX += (q.scaleX - p.scaleX) * alpha;
                p.scaleY += (q.scaleY - p.scaleY) * alpha;
            }
            // Attachment names cannot be blended, so all slot values switch from the old animation
            // to the new one at the halfway point.
            ApplySlots(*(alpha < 0.5f ? e->mixingFrom->animation : e->animation),
                       alpha < 0.5f ? e->mixingFrom->AnimationTime() : e->AnimationTime(), skeleton);
            continue;
        }
        // Track 0 arrives here with no fade left to do, so it applies in full. A higher track that
        // is fading in moves only its keyed properties, by alpha, from what the lower tracks
        // produced.
        ApplyTimelines(*e->animation, e->AnimationTime(), data, pose, t == 0 ? 1 : alpha);
        ApplySlots(*e->animation, e->AnimationTime(), skeleton);
    }
    auto& bones = skeleton.bones();
    for (size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
        bones[i].x = pose[i].x;
        bones[i].y = pose[i].y;
        bones[i].rotation = pose[i].rotation;
        bones[i].scaleX = pose[i].scaleX;
        bones[i].scaleY = pose[i].scaleY;
    }
}

}  // namespace engine
