// Registration of the level's component types (the controller, the tiles and the small scene
// components around them) with the engine's registry. The HUD and the effects register theirs
// in their own folders.
#pragma once

void registerLevelComponents();
