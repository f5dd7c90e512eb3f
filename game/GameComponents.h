// Registration of the game's component types with the engine's registry, with the fields
// templates and scene files may set. Called once after Engine::initialize().
#pragma once

void registerGameComponents();
