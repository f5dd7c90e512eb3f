// Registers the component types of the settings, rating and developer windows.
#pragma once

void registerSettingsComponents();
