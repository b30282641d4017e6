#pragma once

// Appearance values fixed for the whole program, shared by the model (which
// reports them to views) and the theme (which paints with them).

namespace appearance {

/// The main window's content sits on its light ground.
inline constexpr bool lightGround = true;

} // namespace appearance
