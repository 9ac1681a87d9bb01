// A run made again elsewhere: the link fragment written and read back, and
// the kirvo command written for it.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "RunLink.h"
#include "RunTextCases.h"
#include "UsageError.h"

namespace kirvo::cli {
namespace {

constexpr std::uint64_t kLargestSeed = std::numeric_limits<std::uint64_t>::max();

TEST(RunLinkTest, FragmentReadsBackAsTyped) {
    for (const ParameterTexts& texts : kAwkward) {
        for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{123}, kLargestSeed}) {
            const LinkedRun run = ReadLinkFragment(LinkFragment(texts, seed, "."), ParameterTexts{"b1", "b2", "b3", "b4"}, ".");
            EXPECT_TRUE(SameTexts(run.Texts, texts)) << Shown(texts) << " came back as " << Shown(run.Texts);
            EXPECT_EQ(run.Seed, seed) << Shown(texts);
        }
    }
}

TEST(RunLinkTest, FragmentIsTheDocumentedForm) {
    const struct {
        ParameterTexts Texts;
        std::uint64_t Seed;
        const char* Fragment;
    } cases[] = {
        {{"10", "20", "0.5", "100"}, 123, "#demes=10&size=20&initial-q=0.5&generations=100&seed=123"},
        {{"a b", "x&y=z", "#%+", "é"}, 0, "#demes=a%20b&size=x%26y%3Dz&initial-q=%23%25%2B&generations=%C3%A9&seed=0"},
        {{"", "~-._", "0,5", "'/"}, kLargestSeed,
         "#demes=&size=~-._&initial-q=0%2C5&generations=%27%2F&seed=18446744073709551615"},
    };
    for (const auto& c : cases) EXPECT_EQ(LinkFragment(c.Texts, c.Seed, "."), c.Fragment);
}

// An experiment's link: its replicate count after the seed, read back as
// kirvo's --replicates reads it; a run's link opens no experiment.
TEST(RunLinkTest, ReplicatesTravelWithTheSeed) {
    const ParameterTexts texts{"10", "20", "0.5", "100"};
    EXPECT_EQ(LinkFragment(texts, 7, ".", 200), "#demes=10&size=20&initial-q=0.5&generations=100&seed=7&replicates=200");
    const struct {
        const char* Fragment;
        std::optional<std::uint64_t> Seed;
        std::optional<std::uint32_t> Replicates;
    } cases[] = {
        {"#demes=10&seed=7&replicates=200", 7, 200},
        {"#replicates=1000000", std::nullopt, 1000000},
        {"#replicates=abc&replicates=3", std::nullopt, 3},
        {"#seed=5", 5, std::nullopt},
    };
    for (const auto& c : cases) {
        const LinkedRun run = ReadLinkFragment(c.Fragment, texts, ".");
        EXPECT_EQ(run.Seed, c.Seed) << c.Fragment;
        EXPECT_EQ(run.Replicates, c.Replicates) << c.Fragment;
    }
    for (const auto& [fragment, message] : {
             std::pair{"#replicates=0", "--replicates needs a whole number of at least 1, not '0'"},
             std::pair{"#replicates=1000001", "--replicates takes at most 1000000, not '1000001'"},
             std::pair{"#replicates=", "--replicates needs a whole number of at least 1, not ''"},
             std::pair{"#replicates=3&replicates=x", "--replicates needs a whole number of at least 1, not 'x'"},
         }) {
        try {
            ReadLinkFragment(fragment, texts, ".");
            ADD_FAILURE() << fragment << " was taken";
        } catch (const UsageError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(RunLinkTest, FragmentReadAsABrowserReadsAQuery) {
    const ParameterTexts boxes{"10", "20", "0.5", "100"};
    const struct {
        const char* Fragment;
        ParameterTexts Texts;
        std::optional<std::uint64_t> Seed;
    } cases[] = {
        {"", boxes, std::nullopt},
        {"#", boxes, std::nullopt},
        {"#demes=5", {"5", "20", "0.5", "100"}, std::nullopt},
        {"size=7&colour=red&seed=9", {"10", "7", "0.5", "100"}, 9},
        {"#initial-q=0+5%2c5", {"10", "20", "0 5,5", "100"}, std::nullopt},
        {"#demes=%zz%4&size=%", {"%zz%4", "%", "0.5", "100"}, std::nullopt},
        {"#demes=1&demes=2", {"2", "20", "0.5", "100"}, std::nullopt},
        {"#generations&size=", {"10", "", "0.5", ""}, std::nullopt},
        {"#&&demes=3&", {"3", "20", "0.5", "100"}, std::nullopt},
        {"#Demes=4&seed%3D1&initial%2Dq=0.25", {"10", "20", "0.25", "100"}, std::nullopt},
        {"#demes=a=b&seed=18446744073709551615", {"a=b", "20", "0.5", "100"}, kLargestSeed},
        // The last seed counts, even after a bad one.
        {"#seed=abc&seed=5", boxes, 5},
        {"#seed=&demes=3&seed=6", {"3", "20", "0.5", "100"}, 6},
        // Escapes in keys and values; UTF-8 kept, bytes that are not UTF-8 replaced.
        {"#%64emes=%31%30%30&generations=%C3%A9", {"100", "20", "0.5", "\u00e9"}, std::nullopt},
        {"#demes=%FF1&size=%C3", {"\ufffd1", "\ufffd", "0.5", "100"}, std::nullopt},
        {"#demes=%E2%82&size=%C0%AF", {"\ufffd", "\ufffd\ufffd", "0.5", "100"}, std::nullopt},
        {"#demes=%ED%A0%80&size=%F4%90%80%80", {"\ufffd\ufffd\ufffd", "\ufffd\ufffd\ufffd\ufffd", "0.5", "100"},
         std::nullopt},
        {"#generations=\xF0\x9F\x98\x80&demes=\xF0\x9F\x98", {"\ufffd", "20", "0.5", "\U0001F600"}, std::nullopt},
        // A NUL would end the text wherever it goes next: no box takes it.
        {"#demes=1%000", {"1\ufffd0", "20", "0.5", "100"}, std::nullopt},
        {"#size=%00&initial-q=0.5%00", {"10", "\ufffd", "0.5\ufffd", "100"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const LinkedRun run = ReadLinkFragment(c.Fragment, boxes, ".");
        EXPECT_TRUE(SameTexts(run.Texts, c.Texts)) << c.Fragment << " gave " << Shown(run.Texts);
        EXPECT_EQ(run.Seed, c.Seed) << c.Fragment;
    }
}

TEST(RunLinkTest, BadSeedRefusedAsKirvoRefusesIt) {
    const struct {
        const char* Fragment;
        const char* Message;
    } cases[] = {
        {"#seed=abc", "--seed needs a whole number of at least 0, not 'abc'"},
        {"#seed=", "--seed needs a whole number of at least 0, not ''"},
        {"#seed=-1", "--seed needs a whole number of at least 0, not '-1'"},
        {"#seed=%2B1", "--seed needs a whole number of at least 0, not '+1'"},
        {"#seed=+1", "--seed needs a whole number of at least 0, not ' 1'"},
        {"#seed=%201", "--seed needs a whole number of at least 0, not ' 1'"},
        {"#demes=5&seed=18446744073709551616", "--seed takes at most 18446744073709551615, not '18446744073709551616'"},
        {"#seed=12%0034", "--seed needs a whole number of at least 0, not '12\ufffd34'"},
        {"#seed=5&seed=abc", "--seed needs a whole number of at least 0, not 'abc'"},
        {"#seed=5&seed", "--seed needs a whole number of at least 0, not ''"},
    };
    for (const auto& c : cases) {
        try {
            ReadLinkFragment(c.Fragment, {}, ".");
            ADD_FAILURE() << c.Fragment << " was taken";
        } catch (const UsageError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

// A decimal Initial Q travels with a point, whatever the separator of the
// window that wrote the link, and arrives with the separator of the window
// that reads it; every other text travels as typed.
TEST(RunLinkTest, InitialQCrossesLanguages) {
    const struct {
        const char* Typed;      // as typed in the writing window
        const char* Writer;     // its decimal separator
        const char* Linked;     // the fragment's value
        const char* Reader;     // the reading window's separator
        const char* Read;       // the box's text there
    } cases[] = {
        {"0.37", ".", "0.37", ",", "0,37"},
        {"0,37", ",", "0.37", ".", "0.37"},
        {"0,37", ",", "0.37", ",", "0,37"},
        {"0.37", ".", "0.37", ".", "0.37"},
        {"1,5E-1", ",", "1.5E-1", ".", "1.5E-1"},
        {" -,5 ", ",", "%20-.5%20", ".", " -.5 "},
        {"0\xD9\xAB" "5", "\xD9\xAB", "0.5", ",", "0,5"},
        {"0.5", ".", "0.5", "\xD9\xAB", "0\xD9\xAB" "5"},
        // Not numbers with the writer's separator: as typed, so an error stays one.
        {"0,5,5", ",", "0%2C5%2C5", ".", "0,5,5"},
        {"abc", ",", "abc", ".", "abc"},
        {"$14", ".", "%2414", ",", "$14"},
        {"5", ",", "5", ".", "5"},
        {"5E-1", ",", "5E-1", ",", "5E-1"},
        {"1,5E99999", ",", "1%2C5E99999", ".", "1,5E99999"},
    };
    const ParameterTexts boxes{"10", "20", "0.5", "100"};
    for (const auto& c : cases) {
        const std::string fragment = LinkFragment({"10", "20", c.Typed, "100"}, 7, c.Writer);
        EXPECT_EQ(fragment, std::string("#demes=10&size=20&initial-q=") + c.Linked + "&generations=100&seed=7")
            << c.Typed;
        EXPECT_EQ(ReadLinkFragment(fragment, boxes, c.Reader).Texts.InitialQ, c.Read) << fragment;
    }
}

// Links written before Initial Q travelled with a point carry a comma; they
// open in every language too.
TEST(RunLinkTest, CommaLinksStillOpen) {
    const ParameterTexts boxes{"10", "20", "0.5", "100"};
    EXPECT_EQ(ReadLinkFragment("#initial-q=0%2C37", boxes, ".").Texts.InitialQ, "0.37");
    EXPECT_EQ(ReadLinkFragment("#initial-q=0%2C37", boxes, ",").Texts.InitialQ, "0,37");
    // The box's own text is never rewritten: only what the link gives.
    EXPECT_EQ(ReadLinkFragment("#demes=3", {"10", "20", "0,5", "100"}, ".").Texts.InitialQ, "0,5");
}

// Whether text is UTF-8 without NUL, decoded here on its own terms.
bool IsBoxText(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c == 0 ? 0 : c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return false;
        std::uint32_t point = length == 1 ? c : c & (0x7Fu >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            point = point << 6 | (next & 0x3Fu);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Hostile fragments, thousands of them, from pieces a link may be broken
// into: each is read without a fault into texts a box can hold (or refused
// for its seed with kirvo's message), and what was read, written again,
// reads back the same.
TEST(RunLinkTest, HostileFragmentsReadSafely) {
    const std::vector<std::string> pieces = {
        "%", "%0", "%00", "%2", "%zz", "%FF", "%C3", "%A9", "%E2%82", "%ED%A0%80", "%F0%9F%98%80", "%F4%90",
        "%C0%AF", "%25", "%26", "%3D", "%2B", "%2C", "&", "&&", "=", "==", "+", "#", " ", "seed", "seed=",
        "demes=", "size=", "initial-q=", "generations=", "initial%2Dq=", "%73eed=", "0", "5", "12", ".", ",",
        "E", "-", "$", "x", "\xFF", "\xC3", "\xE2\x82\xAC", std::string(1, '\0'), "\x7F", "\n", "'", "\"", "<",
        "18446744073709551615", "18446744073709551616"};
    std::mt19937_64 draw(20261217);
    const ParameterTexts boxes{"b1", "b2", "b3", "b4"};
    int refused = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string fragment = n % 2 == 0 ? "#" : "";
        const std::size_t count = draw() % 24;
        for (std::size_t k = 0; k < count; ++k) fragment += pieces[draw() % pieces.size()];
        const char* separator = n % 3 == 0 ? "," : ".";
        LinkedRun run;
        try {
            run = ReadLinkFragment(fragment, boxes, separator);
        } catch (const UsageError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("--seed ", 0), 0u) << e.what();
            ++refused;
            continue;
        }
        for (const std::string* text : {&run.Texts.DemeCount, &run.Texts.DemeSize, &run.Texts.InitialQ,
                                        &run.Texts.Generations}) {
            ASSERT_TRUE(IsBoxText(*text)) << "from " << fragment;
        }
        const LinkedRun again = ReadLinkFragment(LinkFragment(run.Texts, run.Seed.value_or(0), separator),
                                                 {"b1", "b2", "b3", "b4"}, separator);
        EXPECT_TRUE(SameTexts(again.Texts, run.Texts)) << Shown(run.Texts) << " came back as " << Shown(again.Texts);
    }
    // Both ways out were taken: the pieces make bad seeds as well as good links.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 20000);
}

TEST(RunLinkTest, LongFragmentReadWhole) {
    const std::string text(100000, '7');
    const LinkedRun run = ReadLinkFragment("#demes=" + text + "&seed=1", {"10", "20", "0.5", "100"}, ".");
    EXPECT_EQ(run.Texts.DemeCount, text);
    EXPECT_EQ(run.Seed, 1u);
    std::string ampersands(100000, '&');
    EXPECT_EQ(ReadLinkFragment(ampersands + "size=3" + ampersands, {}, ".").Texts.DemeSize, "3");
}

TEST(RunCommandTest, CommandIsKirvosOwnLine) {
    const struct {
        ParameterTexts Texts;
        std::uint64_t Seed;
        const char* Separator;
        const char* Command;
    } cases[] = {
        {{"10", "20", "0.5", "100"}, 123, ".",
         "LC_ALL=C kirvo --demes 10 --size 20 --initial-q 0.5 --generations 100 --seed 123"},
        {{"10", "20", "0,5", "100"}, 4, ".", "LC_ALL=C kirvo --demes 10 --size 20 --initial-q 0,5 --generations 100 --seed 4"},
        {{"10", "20", "1", "100"}, 5, ".", "kirvo --demes 10 --size 20 --initial-q 1 --generations 100 --seed 5"},
        {{"10", "20", "0,5", "100"}, 0, ",",
         "LC_ALL=C kirvo --demes 10 --size 20 --initial-q 0.5 --generations 100 --seed 0"},
        {{"10", "20", "5E-1", "100"}, 1, ",", "kirvo --demes 10 --size 20 --initial-q 5E-1 --generations 100 --seed 1"},
        {{"", "$14", "it's", "a b"}, kLargestSeed, ".",
         "kirvo --demes '' --size '$14' --initial-q 'it'\\''s' --generations 'a b' --seed 18446744073709551615"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunCommand(c.Texts, c.Seed, c.Separator), c.Command);
    EXPECT_EQ(RunCommand({"10", "20", "0,5", "100"}, 9, ",", 200),
              "LC_ALL=C kirvo --demes 10 --size 20 --initial-q 0.5 --generations 100 --seed 9 --replicates 200");
}

}  // namespace
}  // namespace kirvo::cli
