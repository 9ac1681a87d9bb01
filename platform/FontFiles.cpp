#include "FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace kirvo::platform {
namespace {

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetFree {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternFree>;

const FcChar8* Utf8(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

// The FC_FILE of font, "" when it has none.
std::string FileOf(const FcPattern* font) {
    FcChar8* file = nullptr;
    return FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch ? reinterpret_cast<const char*>(file) : "";
}

// Whether path's last component is fileName.
bool NamedAs(const std::string& path, const std::string& fileName) {
    return path.size() >= fileName.size() + 1 && path.compare(path.size() - fileName.size(), fileName.size(), fileName) == 0 &&
           path[path.size() - fileName.size() - 1] == '/';
}

// Every font of config matching pattern, with its file and family.
std::unique_ptr<FcFontSet, FontSetFree> List(FcConfig* config, FcPattern* pattern) {
    const std::unique_ptr<FcObjectSet, ObjectSetFree> objects(FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr));
    return std::unique_ptr<FcFontSet, FontSetFree>(FcFontList(config, pattern, objects.get()));
}

// A listed font of the exact family (fontconfig's own matching would substitute another family).
std::string FileOfFamily(FcConfig* config, const std::string& family) {
    const PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, Utf8(family));
    const auto fonts = List(config, pattern.get());
    return fonts != nullptr && fonts->nfont > 0 ? FileOf(fonts->fonts[0]) : "";
}

// A listed font whose file is named fileName, whatever family it registers.
std::string FileNamed(FcConfig* config, const std::string& fileName) {
    const PatternPtr pattern(FcPatternCreate());
    const auto fonts = List(config, pattern.get());
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        if (std::string file = FileOf(fonts->fonts[i]); NamedAs(file, fileName)) return file;
    }
    return "";
}

}  // namespace

std::string FindFontFile(const std::string& family, const std::string& fileName, FcConfig* config) {
    if (config == nullptr && FcInit() == FcFalse) return "";
    std::string file = FileOfFamily(config, family);
    return file.empty() ? FileNamed(config, fileName) : file;
}

std::string WindowFontFile(const std::string& family) {
    const std::string fallback = kWindowFontFallback;
    std::string file = FindFontFile(family, fallback.substr(fallback.rfind('/') + 1));
    return file.empty() ? fallback : file;
}

}  // namespace kirvo::platform
