# Turns an uncompressed PSF1 font of 256 8x16 glyphs into a C++ source file.
# Usage: cmake -DPSF=font.psf -DOUT=font_data.cpp -P embed_font.cmake
file(READ "${PSF}" hex HEX)
string(SUBSTRING "${hex}" 0 8 header)
# PSF1: magic 36 04, mode, glyph height. Mode bit 0 would mean 512 glyphs.
if(NOT header MATCHES "^3604(0[0246])10$")
  message(FATAL_ERROR "${PSF}: not a PSF1 font of 256 8x16 glyphs (header ${header})")
endif()
string(LENGTH "${hex}" len)
if(len LESS 8200)
  message(FATAL_ERROR "${PSF}: truncated font")
endif()
string(SUBSTRING "${hex}" 8 8192 glyphs)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${glyphs}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}" "// Generated from ${PSF}; do not edit.\n#include \"font.h\"\n\nnamespace console {\n\nconst std::array<std::uint8_t, 256 * glyph_height> font_8x16{{\n${bytes}}};\n\n}  // namespace console\n")
