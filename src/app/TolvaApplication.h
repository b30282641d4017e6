#pragma once

/// Entry point of the application: parses the command line, builds the
/// application object and runs its event loop. Returns the exit code.
int tolvaMain(int argc, char* argv[]);

/// Names the running application: its name, version, maker and desktop
/// entry. No display name is given to Qt, which would add it to every window
/// title that does not end with it ("Tolva — Tolva (Pre-Alpha)"): the
/// windows' titles read as they are set.
void nameTolvaApplication();
