// Registration of the start-up scenes' component types (bootstrap, consent, placeholders).
#pragma once

void registerStartupComponents();
