// A run made again elsewhere: the link fragment written and read back, and
// the kirvo command written for it.
#include <gtest/gtest.h>

#include <limits>

#include "KirvoOptions.h"
#include "RunCommand.h"
#include "RunLink.h"
#include "RunTextCases.h"

namespace kirvo::cli {
namespace {

constexpr std::uint64_t kLargestSeed = std::numeric_limits<std::uint64_t>::max();

TEST(RunLinkTest, FragmentReadsBackAsTyped) {
    for (const ParameterTexts& texts : kAwkward) {
        for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{123}, kLargestSeed}) {
            const LinkedRun run = ReadLinkFragment(LinkFragment(texts, seed), ParameterTexts{"b1", "b2", "b3", "b4"});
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
    for (const auto& c : cases) EXPECT_EQ(LinkFragment(c.Texts, c.Seed), c.Fragment);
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
    };
    for (const auto& c : cases) {
        const LinkedRun run = ReadLinkFragment(c.Fragment, boxes);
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
    };
    for (const auto& c : cases) {
        try {
            ReadLinkFragment(c.Fragment, {});
            ADD_FAILURE() << c.Fragment << " was taken";
        } catch (const UsageError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

TEST(RunCommandTest, CommandIsKirvosOwnLine) {
    const struct {
        ParameterTexts Texts;
        std::uint64_t Seed;
        const char* Separator;
        const char* Command;
    } cases[] = {
        {{"10", "20", "0.5", "100"}, 123, ".", "kirvo --demes 10 --size 20 --initial-q 0.5 --generations 100 --seed 123"},
        {{"10", "20", "0,5", "100"}, 0, ",",
         "LC_ALL=C kirvo --demes 10 --size 20 --initial-q 0.5 --generations 100 --seed 0"},
        {{"10", "20", "5E-1", "100"}, 1, ",", "kirvo --demes 10 --size 20 --initial-q 5E-1 --generations 100 --seed 1"},
        {{"", "$14", "it's", "a b"}, kLargestSeed, ".",
         "kirvo --demes '' --size '$14' --initial-q 'it'\\''s' --generations 'a b' --seed 18446744073709551615"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunCommand(c.Texts, c.Seed, c.Separator), c.Command);
}

}  // namespace
}  // namespace kirvo::cli
