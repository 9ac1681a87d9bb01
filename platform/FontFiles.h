// Where the window font's file is: found through fontconfig, else where
// Debian's fonts-wine package puts it.
#pragma once

#include <string>

typedef struct _FcConfig FcConfig;

namespace kirvo::platform {

// Debian's fonts-wine file for "MS Sans Serif"; fontconfig does not index that folder.
inline constexpr const char* kWindowFontFallback = "/usr/share/wine/fonts/ms_sans_serif.ttf";

// The file of a font config (the current one when null) knows as family, or whose file is named fileName; "" if none.
std::string FindFontFile(const std::string& family, const std::string& fileName, FcConfig* config = nullptr);

// The window font family's file: the one fontconfig finds by family or by the
// fallback's file name (a copy in ~/.local/share/fonts, say), else kWindowFontFallback.
std::string WindowFontFile(const std::string& family);

}  // namespace kirvo::platform
