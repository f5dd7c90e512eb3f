// Registration of the gallery's component types.
#pragma once

void registerGalleryComponents();
