/*
 * Finds its button on waking, from the scene field or else on its own object, and makes a press
 * reload the scene.
 */
#include "ui/controls/ButtonRestart.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/log.h"
#include "engine/kernel/registry.h"
#include "engine/kernel/scene.h"

LF_REGISTER_COMPONENT(ButtonRestart)

void ButtonRestart::Serialize(engine::Archive& ar) { ar("Btn", Btn); }

void ButtonRestart::Awake() {
    if (!Btn) Btn = GetComponent<engine::Button>();
    engine::Button* button = Btn.get();
    if (!button) {
        engine::Log::Error(gameObject()->name() + ": ButtonRestart has no button (Btn)");
        return;
    }
    // The name is read at the press; the listener captures nothing of this component.
    button->onClick.AddListener([] { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name); });
}
