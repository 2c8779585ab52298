#pragma once
// The got-item popup, as the level HUD sees it: whether a popup is being shown (the HUD holds its
// result panels until it has closed).
//
// Only the flag for now; the popup itself comes with the HUD controls later.
class UI_GetPanelContainer {
public:
    static inline bool getItemShow = false;
    static bool GetItemShow() { return getItemShow; }
};
