/*
 * Registers two components and names their fields for the archive. Serialize is the only method
 * they define, so a new field is carried by the archive only once it has a line here.
 */
#include "meta/map/UI_InertPanels.h"

#include "engine/kernel/archive.h"
#include "engine/kernel/registry.h"

LF_REGISTER_COMPONENT(UI_MapAndCastleButtonBlocker)
LF_REGISTER_COMPONENT(UI_StartPanel)

void UI_MapAndCastleButtonBlocker::Serialize(engine::Archive& ar) {
    ar("disableColor", disableColor);
    ar("MapButton", MapButton);
    ar("MapGlow", MapGlow);
    ar("MapText", MapText);
    ar("CastleButton", CastleButton);
    ar("CastleBack", CastleBack);
    ar("CastleImage", CastleImage);
    ar("CastleArrow", CastleArrow);
    ar("CastleText", CastleText);
}

void UI_StartPanel::Serialize(engine::Archive& ar) { ar("castles", castles); }
