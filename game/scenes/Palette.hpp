/*
 * Holds the shared UI colours as compile-time constants; dim alone is given an alpha, 0.55 over
 * black, and panel() tints its backdrop with it.
 */
#pragma once
#include "engine/Math.hpp"

namespace dw::Palette {

// One palette across every screen.
inline constexpr Color navy = Color::rgb(0x24305E);
inline constexpr Color cream = Color::rgb(0xFFF6E5);
inline constexpr Color white = Color::rgb(0xFFFFFF);
inline constexpr Color gold = Color::rgb(0xFFC93C);
inline constexpr Color coral = Color::rgb(0xF76C5E);
inline constexpr Color mint = Color::rgb(0x4ECDC4);
inline constexpr Color dim = Color(0, 0, 0, 0.55f);

}  // namespace dw::Palette
