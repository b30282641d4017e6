#pragma once

/// The main window's real content and window parts: the root view as the
/// content, and the window hook that gives the window its chrome and the
/// model its display host. Called once by the program before the window exists.
namespace maincontent {
void install();
} // namespace maincontent
