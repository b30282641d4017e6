#pragma once

/// Entry point of the application: parses the command line, builds the
/// application object and runs its event loop. Returns the exit code.
int tolvaMain(int argc, char* argv[]);
