// Registration of the level's self-running effect components (coin bursts, confetti, flashes,
// distortion) with the engine's registry, so effect templates can carry them.
#pragma once

void registerLevelFxComponents();
