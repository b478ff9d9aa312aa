// The 256 code-page-437 glyphs of 8x16 pixels, one byte per pixel row, most
// significant bit leftmost. Generated at build time from the console font.
#pragma once

#include <array>
#include <cstdint>

namespace console {

inline constexpr int glyph_width = 8;
inline constexpr int glyph_height = 16;

extern const std::array<std::uint8_t, 256 * glyph_height> font_8x16;

}  // namespace console
