// Registers the meter overlay and the daily missions widgets with their template fields.
#pragma once

void registerFeaturesComponents();
