// The museum scene's controller (see the header: only the level's hand-back so far).
#include "game/gallery/GalleryScript.h"

#include "engine/core/StaticState.h"

namespace {
const engine::StaticState::Registration registration{
    "GalleryScript", engine::StaticState::Stage::Values,
    [] { GalleryScript::FinishedLevel = GalleryScript::LevelFinishMode::None; }};
} // namespace
