// Registration of the services' scene components (the A/B assignment on the bootstrap scene).
#pragma once

void registerServicesComponents();
