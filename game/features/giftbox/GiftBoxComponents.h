// The gift box's component types.
#pragma once

void registerGiftBoxComponents();
