// The command line's switches for content: the resource log, the picture to play and the
// painting package held back. Shared by the desktop and the browser entry points.
#pragma once

#include "app/Options.h"

namespace RunSwitches {

// Before the game initializes: starts the resource log.
void beforeInit(const Options& options);
// Once the game's state exists: the picture and the held package.
void afterInit(const Options& options);

} // namespace RunSwitches
