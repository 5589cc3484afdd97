// Tells the social-network kit that the application is active, initialising the kit first when needed.
#pragma once

namespace zintaro {
void activarRedSocial();
}
