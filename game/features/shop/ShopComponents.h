// The frame shop's component types.
#pragma once

void registerShopComponents();
