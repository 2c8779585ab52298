/*
 * Lays numbered buttons along a winding path, joins them with bars and colours them by progress.
 * Start calls Rebuild, which can also be called by name to apply changed counts. It keeps the
 * buttons and bars it already has, copies templates only for those missing, and then places all of
 * them again. Bars are placed from the button positions worked out in the same pass, and progress
 * comes last because it needs the finished button list.
 */
#include "meta/map/UI_MapButtonsManager.h"

#include <cmath>

#include "core/flow/LevelData.h"
#include "core/flow/LevelsManager.h"
#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/resources.h"

LF_REGISTER_COMPONENT(UI_MapButton)
LF_REGISTER_COMPONENT(UI_MapButtonsManager)
LF_REGISTER_METHOD(UI_MapButtonsManager, Rebuild)

namespace {
void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void UI_MapButton::Serialize(engine::Archive& ar) {
    ar("numberText", numberText);
    ar("locked", locked);
    ar("selected", selected);
    ar("princess", princess);
    ar("number", number);
    ar("state", state);
}

void UI_MapButton::SetNumber(int32_t n) {
    number = n;
    if (engine::Text* t = numberText.get()) t->SetText(std::to_string(n));
}

// The four looks exclude each other, so everything is hidden before the chosen part is shown. The
// number is therefore visible only on an unlocked button.
void UI_MapButton::SetState1(State s) {
    Show(numberText ? numberText->gameObject() : nullptr, false);
    Show(locked.get(), false);
    Show(selected.get(), false);
    Show(princess.get(), false);
    state = s;
    switch (s) {
        case State::locked: Show(locked.get(), true); break;
        case State::unlocked: Show(numberText ? numberText->gameObject() : nullptr, true); break;
        case State::selected: Show(selected.get(), true); break;
        case State::princess: Show(princess.get(), true); break;
    }
}

void UI_MapButtonsManager::Serialize(engine::Archive& ar) {
    ar("mapButton", mapButton);
    ar("line", line);
    ar("linesContainer", linesContainer);
    ar("rectTransform", rectTransform);
    ar("buttonCount", buttonCount);
    ar("rowCount", rowCount);
    ar("columnCount", columnCount);
    ar("plankAddedDistance", plankAddedDistance);
    ar("showProgress", showProgress);
}

void UI_MapButtonsManager::Start() { Rebuild(); }

void UI_MapButtonsManager::Rebuild() {
    const std::string who = "UI_MapButtonsManager " + gameObject()->name();
    // The spacing divides by one less than the row and column counts.
    if (rowCount < 2 || columnCount < 2) {
        engine::Log::Error(who + ": rowCount and columnCount must be 2 or more (" + std::to_string(rowCount) + ", " +
                           std::to_string(columnCount) + "); grid not built");
        return;
    }
    if (!mapButton || buttonCount < 0) {
        engine::Log::Error(who + ": no button template or a negative button count; grid not built");
        return;
    }
    if (!rectTransform) rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    // Without a rect transform the size is zero and the buttons of a row fall on one spot, but
    // nothing fails.
    const engine::Vec2 size = rectTransform ? rectTransform->ExpectedSize() : engine::Vec2{0, 0};
    const float W = size.x, H = size.y;
    const int R = rowCount, C = columnCount;
    while (static_cast<int>(Buttons.size()) < buttonCount) {
        engine::GameObject* copy = engine::Instantiate(mapButton->gameObject(), &transform());
        copy->SetActive(true);
        ButtonStruct b{engine::Ref<UI_MapButton>(copy->GetComponent<UI_MapButton>()),
                       engine::Ref<engine::RectTransform>(copy->GetComponent<engine::RectTransform>())};
        // The button is not in the list yet, so the list's size plus one is its number, and the
        // first button reads 1. Buttons kept from an earlier rebuild keep their numbers.
        if (b.button) b.button->SetNumber(static_cast<int32_t>(Buttons.size()) + 1);
        Buttons.push_back(b);
    }
    if (static_cast<int>(Buttons.size()) > buttonCount) Buttons.resize(static_cast<size_t>(buttonCount));
    std::vector<engine::Vec2> pos(Buttons.size());
    for (int i = 0; i < buttonCount; ++i) {
        // rowCount is the number of buttons in one row, so i / R is the row. Odd rows run
        // backwards: with R = 5, button 4 ends row 0 in column 4, button 5 starts row 1 in column
        // 4 above or below it, and button 7 lands in column 5 * 2 - 1 - 7 = 2.
        const int r = i / R;
        const int c = r % 2 == 0 ? i % R : R * (r + 1) - 1 - i;
        // The rect is split into R - 1 and C - 1 gaps so that the outer buttons sit on its edges.
        // Rows beyond columnCount carry on with the same step, and each full block of R * C
        // buttons adds plankAddedDistance: with R = 5 and C = 4, button 20 is the first to be
        // shifted.
        pos[static_cast<size_t>(i)] = {W / static_cast<float>(R - 1) * static_cast<float>(c),
                                       H / static_cast<float>(C - 1) * static_cast<float>(r) +
                                           plankAddedDistance * static_cast<float>(i / (R * C))};
        if (engine::RectTransform* rt = Buttons[static_cast<size_t>(i)].rectTransform.get())
            rt->anchoredPosition = pos[static_cast<size_t>(i)];
    }
    if (buttonCount < 1 || !line) return;
    // Counts one bar for each row begun with two or more buttons and one for each step between
    // rows. With R = 5, 5 buttons need 1 bar, 6 need 2 (row and step) and 7 need 3. A single
    // button still gets one bar, of zero length.
    const int N = (buttonCount - 2) / R + (buttonCount - 1) / R + 1;
    engine::Transform* parent = linesContainer ? &linesContainer->transform() : &transform();
    while (static_cast<int>(Lines.size()) < N) {
        engine::GameObject* copy = engine::Instantiate(line->gameObject(), parent);
        copy->SetActive(true);
        Lines.emplace_back(copy->GetComponent<engine::RectTransform>());
    }
    if (static_cast<int>(Lines.size()) > N) Lines.resize(static_cast<size_t>(N));
    for (int j = 0; j < N; ++j) {
        int a, b;
        float angle;
        // Even bars span a row and odd bars join the end of one row to the start of the next. With
        // R = 5, bar 0 runs from button 0 to 4, bar 1 from 4 to 5 and bar 2 from 5 to 9.
        if (j % 2 == 0) {
            a = R * (j / 2);
            b = a + R - 1;
            angle = 0;
        } else {
            a = R * ((j + 1) / 2) - 1;
            b = a + 1;
            angle = 90;
        }
        engine::Log::Info(std::to_string(a) + " " + std::to_string(b));
        // The last row may be short, so both ends are held to the last button: with 7 buttons, bar
        // 2 runs from 5 to 6 instead of 9.
        b = std::min(b, buttonCount - 1);
        a = std::min(a, buttonCount - 1);
        engine::RectTransform* rt = Lines[static_cast<size_t>(j)].get();
        if (!rt) continue;
        const engine::Vec2 pa = pos[static_cast<size_t>(a)], pb = pos[static_cast<size_t>(b)];
        rt->anchoredPosition = (pa + pb) * 0.5f;
        rt->transform().SetLocalEulerAngles({0, 0, angle});
        const engine::Vec2 d = pb - pa;
        const float sx = rt->transform().localScale().x;
        // The bar's length goes into its width even when it is turned by 90 degrees. Dividing by
        // the scale cancels it out: a distance of 100 at scale 0.5 needs a width of 200. A zero
        // scale counts as 1 to avoid dividing by zero.
        rt->sizeDelta = {std::sqrt(d.x * d.x + d.y * d.y) / (sx != 0 ? sx : 1.0f), rt->sizeDelta.y};
    }
    if (showProgress) ShowProgress();
}

// done is compared with zero-based indexes. If it is 3, the buttons numbered 1 to 3 are unlocked,
// number 4 is selected, and the rest are princess or locked.
void UI_MapButtonsManager::ShowProgress() {
    const int done = LevelsManager::GetNextLevel(LevelData::LevelType::STANDART);
    LevelsManager::LevelsStruct* standard = LevelsManager::GetLevelStruct(LevelData::LevelType::STANDART);
    for (size_t i = 0; i < Buttons.size(); ++i) {
        UI_MapButton* b = Buttons[i].button.get();
        if (!b) continue;
        const int idx = static_cast<int>(i);
        if (idx < done) {
            b->SetState1(UI_MapButton::State::unlocked);
        } else if (idx == done) {
            b->SetState1(UI_MapButton::State::selected);
        } else {
            bool princess = false;
            // There may be more buttons than levels, so the index is checked first. A button
            // without level data is shown as locked.
            LevelData* d = standard && i < standard->levelsData.size() ? standard->levelsData[i].get() : nullptr;
            if (d)
                for (const auto& w : d->winConditions) princess = princess || w.condition == WinLooseCondition::Condition::PRINCESS_SAVED;
            b->SetState1(princess ? UI_MapButton::State::princess : UI_MapButton::State::locked);
        }
    }
}
