// Registration of the tutorial pointer's and the promo hand's component types.
#pragma once

void registerTutorialComponents();
