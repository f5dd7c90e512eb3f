// The museum scene's controller (see the header: only the level's hand-back so far).
#include "game/gallery/GalleryScript.h"
