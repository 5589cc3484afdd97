// Tells the social-network kit that the application is active, initialising the kit first when needed.
#pragma once

namespace zintaro {

// Run by the services object when it is created, and by the main menu and the run on every resume.
void activarRedSocial();

// The completion callback handed to every initialisation, always this one function.
void alCompletarInicioRedSocial();

}  // namespace zintaro
