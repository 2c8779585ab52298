/*
 * Keeps the level records as unparsed text, replaces them whole on each load, and passes start-up
 * on to SaveLoad.
 */
#include "core/LevelsManager.h"

#include "core/SaveLoad.h"
#include "engine/registry.h"

LF_REGISTER_COMPONENT(LevelsManager)

void LevelsManager::Init() { SaveLoad::Init(); }

void LevelsManager::LoadData(int32_t, const std::vector<std::string>* data) {
    records_.clear();
    if (data) records_ = *data;
}
