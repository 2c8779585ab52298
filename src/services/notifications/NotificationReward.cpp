/*
 * Turns reward texts into items, hands them out one payload at a time and grants the one that was
 * taken. `payloads` holds what is not yet granted and `counter` is the number handed out, so the
 * latest one sits at counter - 1; UseReward and KeepForLater both depend on that. A payload closed
 * unused stays in the list behind the counter, and ToStrings still returns its text for saving.
 * AddNewPayload looks types up in `rewards`, so Awake must have filled that list first.
 */
#include "services/notifications/NotificationReward.h"

#include <charconv>
#include <limits>

#include "core/economy/HintController.h"
#include "core/economy/LifeController.h"
#include "core/economy/ResourcesController.h"
#include "core/economy/SkipController.h"
#include "core/rig/SaveLoad.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(NotificationReward)

namespace {
std::vector<std::string> Split(const std::string& s, char sep) {
    // The result has at least one part, and a separator at the end adds an empty one: "GOLD,100;"
    // gives two pieces, both counted against kMaxPieces.
    std::vector<std::string> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

// What can still be added to `have` without passing the largest balance.
int32_t Room(int32_t have, int32_t add) {
    // Worked out in 64 bits, because the subtraction would overflow 32 bits for a negative
    // balance. With 2147483597 held and 100 to add, the room is 50 and 50 is returned.
    const int64_t room = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) - have;
    return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(add, room)));
}

const char* kTag = "NotificationReward: ";
}  // namespace

void NotificationReward::Awake() {
    // Kinds already set are left alone; the defaults fill only an empty list.
    if (!rewards.empty()) return;
    rewards = {{"GOLD", "art/ui/coin.svg"}, {"LIFE", "art/ui/heart.svg"}, {"HINT", "art/ui/hint.svg"}, {"SKIP", "art/ui/icon_skip.svg"}};
}

void NotificationReward::Init(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) AddNewPayload(t);
}

void NotificationReward::AddNewPayload(const std::optional<std::string>& text) {
    if (!text) return;
    if (text->size() > kMaxPayloadBytes) {
        engine::Log::Error(std::string(kTag) + "a payload of " + std::to_string(text->size()) + " bytes is over " +
                           std::to_string(kMaxPayloadBytes) + "; dropped");
        return;
    }
    const std::vector<std::string> pieces = Split(*text, ';');
    if (pieces.size() > kMaxPieces) {
        engine::Log::Error(std::string(kTag) + "a payload of " + std::to_string(pieces.size()) + " pieces is over " +
                           std::to_string(kMaxPieces) + "; dropped");
        return;
    }
    Payload p;
    // The full text is kept, including pieces skipped below, so saving writes back what was read.
    p.payload = *text;
    for (const std::string& piece : pieces) {
        const std::vector<std::string> parts = Split(piece, ',');
        // A piece without exactly one comma, such as the empty one after a last ";", is passed
        // over without a log line.
        if (parts.size() != 2) continue;
        const Reward* reward = nullptr;
        for (const Reward& r : rewards)
            if (r.type == parts[0]) {
                reward = &r;
                break;
            }
        if (!reward) continue;
        int32_t count = 0;
        const std::string& n = parts[1];
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), count);
        // The number must fill the whole part: "12x" is skipped silently, while a value too large
        // for 32 bits is logged.
        if (ec != std::errc() || end != n.data() + n.size()) {
            if (ec == std::errc::result_out_of_range)
                engine::Log::Error(std::string(kTag) + "\"" + piece + "\" is outside 32 bits; skipped");
            continue;
        }
        // The cap itself is allowed: GOLD,100000 passes and LIFE,101 is skipped, without affecting
        // the other pieces.
        if (count <= 0 || count > CapOf(reward->type)) {
            engine::Log::Error(std::string(kTag) + "\"" + piece + "\" is not a count from 1 to " + std::to_string(CapOf(reward->type)) +
                               "; skipped");
            continue;
        }
        p.parsedPayload.push_back({reward->type, reward->icon, count});
    }
    // A text with no usable piece is not kept, so it opens no window and is not saved again.
    if (!p.parsedPayload.empty()) payloads.push_back(std::move(p));
}

const NotificationReward::Payload* NotificationReward::GetNextPayload() {
    // The pointer leads into the vector, so it holds only until payloads are added or erased.
    if (counter < static_cast<int>(payloads.size())) return &payloads[counter++];
    return nullptr;
}

void NotificationReward::KeepForLater() {
    if (counter > 0) --counter;
}

void NotificationReward::UseReward() {
    if (counter <= 0 || counter > static_cast<int>(payloads.size())) return;
    // Steps back to the payload handed out last. With [A, B], A closed unused and B taken, the
    // counter goes from 2 to 1, B is erased and A remains behind the counter.
    --counter;
    const Payload p = payloads[counter];
    for (const Item& item : p.parsedPayload) {
        if (item.type == "GOLD") {
            if (auto* r = CoreSingleton<ResourcesController>::Get()) {
                const int32_t add = Room(r->GetResource(ResourcesController::ResourceType::COIN), item.count);
                r->AddResource(ResourcesController::ResourceType::COIN, add, true, "Notification Reward", "Free");
            }
        } else if (item.type == "LIFE") {
            if (auto* l = CoreSingleton<LifeController>::Get()) l->AddLife(Room(LifeController::LifeCount(), item.count), "Notification Reward", 0);
        } else if (item.type == "HINT") {
            if (auto* h = CoreSingleton<HintController>::Get()) h->AddHintCount(Room(h->hintsCount, item.count), true, "Notification Reward", false);
        } else if (item.type == "SKIP") {
            if (auto* s = CoreSingleton<SkipController>::Get()) s->AddSkips(Room(s->quantity, item.count));
        }
    }
    // Erased before saving, so ToStrings no longer returns the granted text.
    payloads.erase(payloads.begin() + counter);
    SaveLoad::Save();
}

std::optional<std::vector<std::string>> NotificationReward::ToStrings() const {
    if (payloads.empty()) return std::nullopt;
    std::vector<std::string> out;
    for (const Payload& p : payloads) out.push_back(p.payload);
    return out;
}
