// Finding the window font's file through fontconfig, and the fallback path.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "FontFiles.h"

using kirvo::platform::FindFontFile;
using kirvo::platform::kWindowFontFallback;
using kirvo::platform::WindowFontFile;

namespace fs = std::filesystem;

namespace {

// A fontconfig setup that knows only the fonts-wine file, copied under another name.
class FontFilesTest : public ::testing::Test {
protected:
    fs::path Folder = fs::temp_directory_path() / ("kirvo-fonts-" + std::to_string(::getpid()));
    fs::path Copy = Folder / "renamed.ttf";
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> Config{nullptr, &FcConfigDestroy};

    void SetUp() override {
        ASSERT_TRUE(fs::exists(kWindowFontFallback)) << "fonts-wine is a build dependency";
        ASSERT_EQ(FcInit(), FcTrue);
        fs::create_directories(Folder);
        fs::copy_file(kWindowFontFallback, Copy, fs::copy_options::overwrite_existing);
        Config.reset(FcConfigCreate());
        ASSERT_EQ(FcConfigAppFontAddDir(Config.get(), reinterpret_cast<const FcChar8*>(Folder.c_str())), FcTrue);
    }
    void TearDown() override { fs::remove_all(Folder); }
};

TEST_F(FontFilesTest, FindsTheFileByFamilyOrByFileName) {
    struct Case {
        const char* family;
        const char* fileName;
        std::string expected;
    };
    const Case cases[] = {
        {"MS Sans Serif", "other.ttf", Copy.string()},       // by family, whatever the file is called
        {"ms sans serif", "other.ttf", Copy.string()},       // family names compare without case
        {"No Such Family", "renamed.ttf", Copy.string()},    // by the file's name
        {"No Such Family", "ms_sans_serif.ttf", ""},         // fontconfig's nearest family is not the font asked for
        {"No Such Family", "named.ttf", ""},                 // a file name matches whole, not as a suffix
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFontFile(c.family, c.fileName, Config.get()), c.expected) << c.family << " / " << c.fileName;
    }
}

TEST_F(FontFilesTest, AnEmptySetupFindsNothing) {
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> empty(FcConfigCreate(), &FcConfigDestroy);
    EXPECT_EQ(FindFontFile("MS Sans Serif", "ms_sans_serif.ttf", empty.get()), "");
}

TEST(WindowFontFileTest, FallsBackToTheFontsWinePath) {
    // Debian does not index /usr/share/wine/fonts, so the system setup finds no "MS Sans Serif" of its own.
    const std::string found = WindowFontFile("MS Sans Serif");
    EXPECT_TRUE(fs::exists(found)) << found;
    EXPECT_EQ(fs::path(found).filename(), "ms_sans_serif.ttf");
    EXPECT_EQ(WindowFontFile("No Such Family Anywhere"), kWindowFontFallback);
}

}  // namespace
