// Registration of the interface framework's component types (show/hide, fader, window
// animator, safe area, delayed buttons) and the demo scene's interface.
#pragma once

void registerUiFrameworkComponents();
