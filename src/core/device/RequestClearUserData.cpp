/*
 * Leads the player from a request view to a confirmation view and then opens an e-mail draft.
 * OnEnable restores the request view; ClearUserData freezes the layout and starts Transition,
 * which fades the request out, swaps the objects and fades the confirmation in. Confirm passes the
 * address built by MailLink to the system. OpenURL is independent of this and just opens its
 * configured address.
 */
#include "core/device/RequestClearUserData.h"

#include <algorithm>
#include <cctype>

#include "engine/kernel/archive.h"
#include "engine/platform/address_opener.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/time.h"

LF_REGISTER_COMPONENT(RequestClearUserData)
LF_REGISTER_METHOD(RequestClearUserData, ClearUserData)
LF_REGISTER_METHOD(RequestClearUserData, Confirm)
LF_REGISTER_METHOD(RequestClearUserData, Cancel)
LF_REGISTER_COMPONENT(OpenURL)
LF_REGISTER_METHOD(OpenURL, OpenURLBrowser)
LF_REGISTER_COMPONENT(ClearUserData)

void RequestClearUserData::Serialize(engine::Archive& ar) {
    ar("layoutTr", layoutTr);
    ar("layoutGroup", layoutGroup);
    ar("contentSizeFitter", contentSizeFitter);
    ar("requestObjects", requestObjects);
    ar("requestImages", requestImages);
    ar("text", text);
    ar("confirmCG", confirmCG);
    ar("confirmObjects", confirmObjects);
    ar("speed", speed);
    ar("supportAddress", supportAddress);
    ar("secondSupportAddress", secondSupportAddress);
}

void RequestClearUserData::SetRequestAlpha(float a) {
    if (engine::Text* t = text.get()) t->color.a = a;
    for (auto& r : requestImages)
        if (engine::Image* i = r.get()) i->color.a = a;
}

void RequestClearUserData::OnEnable() {
    for (auto& o : confirmObjects)
        if (o) o->SetActive(false);
    for (auto& o : requestObjects)
        if (o) o->SetActive(true);
    SetRequestAlpha(1);
    if (engine::CanvasGroup* cg = confirmCG.get()) cg->alpha = 0;
    // ClearUserData switches both layout components off, so they must be on again before the
    // forced rebuild below.
    if (layoutGroup) layoutGroup->SetEnabled(true);
    if (contentSizeFitter) contentSizeFitter->SetEnabled(true);
    if (engine::RectTransform* rt = layoutTr.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

void RequestClearUserData::OnDisable() {
    transitionRoutine.Stop();
    transitionRoutine = {};
}

void RequestClearUserData::ClearUserData() {
    // With the fitter and the group off, swapping the objects in Transition does not rearrange the
    // panel in the middle of the fade.
    if (contentSizeFitter) contentSizeFitter->SetEnabled(false);
    if (layoutGroup) layoutGroup->SetEnabled(false);
    // A repeated request replaces the running fade, so two sequences never write the same alpha
    // values.
    transitionRoutine.Stop();
    transitionRoutine = StartCoroutine(Transition());
}

engine::Sequence RequestClearUserData::Transition() {
    float v = 1;
    for (;;) {
        // At speed 4 a frame of 0.05 s lowers the alpha by 0.2, so the fade takes about a quarter
        // of a second. Unscaled time keeps it independent of the game's time scale, and the clamp
        // makes it end at exactly 0.
        v = std::max(0.0f, v - speed * engine::Time::unscaledDeltaTime);
        SetRequestAlpha(v);
        if (v <= 0) break;
        co_await engine::WaitForEndOfFrame();
    }
    for (auto& o : requestObjects)
        if (o) o->SetActive(false);
    for (auto& o : confirmObjects)
        if (o) o->SetActive(true);
    co_await engine::WaitForEndOfFrame();
    while (v < 1) {
        v = std::min(1.0f, v + speed * engine::Time::unscaledDeltaTime);
        if (engine::CanvasGroup* cg = confirmCG.get()) cg->alpha = v;
        co_await engine::WaitForEndOfFrame();
    }
}

std::string RequestClearUserData::MyEscapeURL(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be invalid for isalnum and would give a
    // wrong index into the hex digits.
    for (unsigned char c : url) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') out += static_cast<char>(c);
        else if (c == ' ') out += '+';
        else {
            out += '%';
            // High digit first: "(" is 0x28 and becomes "%28".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // Mail programs read "+" literally: blanks are written as "%20".
    std::string spaced;
    // A plus sign in the input has already become "%2B", so each "+" found here stands for a
    // blank.
    for (char c : out) {
        if (c == '+') spaced += "%20";
        else spaced += c;
    }
    return spaced;
}

std::string RequestClearUserData::MailLink() const {
    // Only the subject and body are escaped; the two addresses go in as configured and must not
    // contain characters such as "&" or "?".
    return "mailto:" + supportAddress + "?cc=" + secondSupportAddress + "&subject=" + MyEscapeURL(kSubject) +
           "&body=" + MyEscapeURL("");
}

void RequestClearUserData::Confirm() { engine::AddressOpener::Open(MailLink()); }

void OpenURL::Serialize(engine::Archive& ar) { ar("openURL", openURL); }

void OpenURL::OpenURLBrowser() { engine::AddressOpener::Open(openURL); }
