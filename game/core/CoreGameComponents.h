// Registration of the core's scene components (the sound manager's effect table).
#pragma once

void registerCoreGameComponents();
