// The chest room's component types.
#pragma once

void registerChestsComponents();
