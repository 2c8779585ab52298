/*
 * Registers two liquid components and gives ScreenToTexture::CreateTexture a body that finishes
 * without doing any work.
 */
#include "engine/kernel/registry.h"
#include "liquids/Optimaizor.h"
#include "liquids/ScreenToTexture.h"
#include "liquids/WaterKillKnight.h"

LF_REGISTER_COMPONENT_AS(Optimzation::Optimaizor, "Optimaizor")
LF_REGISTER_COMPONENT(ScreenToTexture)

engine::Sequence ScreenToTexture::CreateTexture(engine::GameObject*) { co_return; }
