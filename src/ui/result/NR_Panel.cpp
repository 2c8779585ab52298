/*
 * Builds and runs a reward window on top of a UI_Panel. OpenRewardWindow stores the opener's two
 * callbacks, subscribes to the panel's closing event, makes the rows and shows the panel; each
 * NR_Row then makes its own NR_Tile objects from a slice of the same item list. Use runs the first
 * callback and hides the panel, and the panel's deactivation leads to the second.
 */
#include "ui/result/NR_Panel.h"

#include <string>

#include "core/economy/ResourcesController.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"
#include "engine/widgets/layout.h"
#include "ui/panels/UI_Panel.h"

LF_REGISTER_COMPONENT(NR_Panel)
LF_REGISTER_COMPONENT(NR_Row)
LF_REGISTER_COMPONENT(NR_Tile)
LF_REGISTER_METHOD(NR_Panel, Use)

namespace {
// An object made from a template under `parent`, with its component T; none (logged, naming the
// owner) when the template makes no such component.
template <class T>
T* MakeFrom(const engine::TemplateRef& tmpl, engine::Transform* parent, const engine::Component* owner) {
    engine::GameObject* made = engine::Instantiate(tmpl, parent);
    T* t = made ? made->GetComponent<T>() : nullptr;
    if (!t) {
        engine::Log::Error(owner->gameObject()->name() + ": the template " + tmpl.path + " makes no " +
                           std::string(engine::TypeRegistry::NameOf(typeid(T))));
        // An object without the wanted component is destroyed, so it does not stay behind under
        // the parent.
        if (made) engine::Object::Destroy(made);
    }
    return t;
}
}  // namespace

void NR_Tile::Serialize(engine::Archive& ar) {
    ar("count", count);
    ar("icon", icon);
}

void NR_Tile::Init(const NotificationReward::Item& item) {
    const bool gold = item.type == "GOLD";
    // Only gold goes through the wallet's display conversion; other items show their plain count.
    if (engine::Text* t = count.get()) t->text = std::to_string(gold ? ResourcesController::Shown(item.count) : item.count);
    if (engine::Image* i = icon.get()) i->sprite = item.icon;
}

void NR_Row::Serialize(engine::Archive& ar) {
    ar("tileTemplate", tileTemplate);
    ar("parentObject", parentObject);
}

void NR_Row::Init(const std::vector<NotificationReward::Item>& items, int32_t start, int32_t quantity) {
    if (tileTemplate.empty()) {
        engine::Log::Error(gameObject()->name() + ": NR_Row has no tile template (tileTemplate); the row stays empty");
        return;
    }
    engine::Transform* parent = parentObject ? &parentObject->transform() : &transform();
    // The second bound cuts the last row short: with 7 items and start 6, quantity 3 gives a
    // single tile.
    for (int32_t i = start; i < start + quantity && i < static_cast<int32_t>(items.size()); ++i) {
        NR_Tile* t = MakeFrom<NR_Tile>(tileTemplate, parent, this);
        // The same template would fail for the next items too, so the row stops after one logged
        // error.
        if (!t) return;
        t->Init(items[static_cast<size_t>(i)]);
    }
}

void NR_Panel::Serialize(engine::Archive& ar) {
    ar("panel", panel);
    ar("rowsParent", rowsParent);
    ar("rowTemplate", rowTemplate);
    ar("quantityInTheRow", quantityInTheRow);
}

void NR_Panel::OpenRewardWindow(const std::vector<NotificationReward::Item>& items, std::function<void()> use,
                                std::function<void()> deactivate) {
    UseAction = std::move(use);
    OnDeactivateAction = std::move(deactivate);
    UI_Panel* window = panel.get();
    if (!window) {
        engine::Log::Error(gameObject()->name() + ": NR_Panel has no panel; the reward window is not shown");
        return;
    }
    // The handler holds a reference that it checks at call time, since the panel may close after
    // this object is gone.
    engine::Ref<NR_Panel> self(this);
    deactivateToken_ = window->OnDeactivatePanel.Add([self] {
        if (NR_Panel* p = self.get()) p->OnPanelDeactivated();
    });

    const int32_t n = static_cast<int32_t>(items.size());
    const int32_t q = quantityInTheRow;
    // This check also protects the loop below: with q at 0, i * q would stay 0 and never reach n.
    if (q < 1) {
        engine::Log::Error(gameObject()->name() + ": quantityInTheRow is " + std::to_string(q) + ", below 1; no rows are made");
    } else if (rowTemplate.empty()) {
        engine::Log::Error(gameObject()->name() + ": NR_Panel has no row template (rowTemplate); no rows are made");
    } else {
        engine::Transform* parent = rowsParent ? &rowsParent->transform() : &transform();
        // Rounds the row count up: 7 items at 3 per row start rows at 0, 3 and 6, and an empty
        // list makes none.
        for (int32_t i = 0; i * q < n; ++i) {
            NR_Row* row = MakeFrom<NR_Row>(rowTemplate, parent, this);
            if (!row) break;
            rows.emplace_back(row);
            row->Init(items, i * q, q);
        }
    }
    // The window opens even when no rows could be made, so the opener still gets its closing
    // callback.
    window->Show();
    StartCoroutine(ShowWindow());
}

engine::Sequence NR_Panel::ShowWindow() {
    // The rows were made in this same frame, so the layout is rebuilt once the frame has ended.
    co_await engine::WaitForEndOfFrame();
    if (engine::RectTransform* r = rowsParent.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}

void NR_Panel::Use() {
    // The reward callback runs before Hide, so it is done before the panel can report its closing.
    if (UseAction) UseAction();
    if (UI_Panel* p = panel.get()) p->Hide();
}

void NR_Panel::OnPanelDeactivated() {
    // The subscription serves one opening: it is removed here and added again by the next
    // OpenRewardWindow, so other closings of the panel do not reach the opener.
    if (UI_Panel* p = panel.get()) p->OnDeactivatePanel.Remove(deactivateToken_);
    deactivateToken_ = 0;
    if (OnDeactivateAction) OnDeactivateAction();
}
