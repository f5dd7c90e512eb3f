// Registers the level HUD's components and the progress bar with their template fields.
#pragma once

void registerHudComponents();
