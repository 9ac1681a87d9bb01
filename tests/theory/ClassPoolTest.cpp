// A class's links read, replayed and pooled: each line's verdict, each replay
// the student's own run, the pool the sum of its runs for any thread count.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "ClassPool.h"
#include "PoolCsv.h"
#include "ReplicateExperiment.h"
#include "RunLink.h"
#include "RunSimulation.h"
#include "Simulation.h"
#include "SimulationError.h"

namespace kirvo {
namespace {

// The link a student's window copies for its run.
std::string Link(const ParameterTexts& texts, std::uint64_t seed) {
    return "https://school.example/kirvo/" + LinkFragment(texts, seed, ".");
}

// The message the window's Run gives for texts, as the error box shows it.
std::string RunError(const ParameterTexts& texts) {
    Simulation simulation;
    try {
        CheckRunParameters(simulation, texts);
    } catch (const SimulationError& e) {
        return WithFullStop(e.what());
    }
    return "";
}

TEST(ClassPoolTest, EveryLineGetsItsVerdict) {
    const std::string base = "https://x/#demes=10&size=20&initial-q=0.5&generations=100";
    const struct {
        std::string Line;
        LinkStatus Status;
        std::string Error;
        int SameAs;
        int Group;
    } cases[] = {
        {base + "&seed=1", LinkStatus::Run, "", 0, 0},
        {"  https://y/#demes=10&size=20&initial-q=0,5&generations=100&seed=2 \t", LinkStatus::Run, "", 0, 0},
        {"https://z/#size=20&demes=10&generations=100&initial-q=0.50&seed=1", LinkStatus::Duplicate, "", 1, 0},
        {"https://x/#demes=10&size=40&initial-q=0.5&generations=100&seed=1", LinkStatus::Run, "", 0, 1},
        {"hello", LinkStatus::Bad, kNotARunLink, 0, -1},
        {base, LinkStatus::Bad, kNotARunLink, 0, -1},
        {"https://x/#demes=10&size=20&initial-q=0.5&seed=3", LinkStatus::Bad, kNotARunLink, 0, -1},
        {base + "&seed=12x", LinkStatus::Bad, "--seed needs a whole number of at least 0, not '12x'", 0, -1},
        {base + "&seed=5&replicates=10", LinkStatus::Bad, kExperimentLink, 0, -1},
        {"x#demes=abc&size=20&initial-q=0.5&generations=100&seed=3", LinkStatus::Bad,
         RunError({"abc", "20", "0.5", "100"}), 0, -1},
        {"x#demes=0&size=20&initial-q=0.5&generations=100&seed=3", LinkStatus::Bad,
         RunError({"0", "20", "0.5", "100"}), 0, -1},
    };
    std::string text = "# the class of 3b\r\n\r\n";
    for (const auto& c : cases) text += c.Line + "\r\n";
    const std::vector<ClassLink> links = ReadClassLinks(text, ".");
    ASSERT_EQ(links.size(), std::size(cases));
    for (std::size_t i = 0; i < links.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(links[i].Line, static_cast<int>(i) + 3);
        EXPECT_EQ(links[i].Status, c.Status);
        EXPECT_FALSE(links[i].Error.empty() && c.Status == LinkStatus::Bad);
        EXPECT_EQ(links[i].Error, c.Error);
        EXPECT_EQ(links[i].SameAs, c.SameAs == 0 ? 0 : c.SameAs + 2);
        EXPECT_EQ(links[i].Group, c.Group);
    }
}

TEST(ClassPoolTest, ALinkReadInACommaWindowIsTheSameRun) {
    const ClassPool point(Link({"10", "20", "0.37", "50"}, 9), ".");
    const ClassPool comma(Link({"10", "20", "0.37", "50"}, 9), ",");
    EXPECT_EQ(comma.Links()[0].Texts.InitialQ, "0,37");
    EXPECT_EQ(comma.RunOne(1).AverageQ, point.RunOne(1).AverageQ);
}

// Watches a window's run: keeps its last summary line.
class SummaryViews : public RunViews {
public:
    void BeginPlot() override {}
    void AdvancePlotX() override {}
    void DrawSegment(int) override {}
    void ShowClasses(const FrequencyClasses& classes) override { Classes = classes; }
    void ShowSummary(std::int16_t generation, std::uint8_t fixedDemes, const PopulationSummary& summary) override {
        Generation = generation;
        FixedDemes = fixedDemes;
        Summary = summary;
    }
    FrequencyClasses Classes;
    std::int16_t Generation = 0;
    std::uint8_t FixedDemes = 0;
    PopulationSummary Summary;
};

TEST(ClassPoolTest, AReplayIsTheStudentsRun) {
    const ParameterTexts texts{"30", "15", "0.3", "200"};
    for (const std::uint64_t seed : {std::uint64_t{1}, std::uint64_t{77}, std::uint64_t{1} << 63}) {
        Simulation student;
        student.FixedSeed = seed;
        SummaryViews views;
        RunSimulation(student, texts, views);
        const ClassRun replay = ClassPool(Link(texts, seed), ".").RunOne(1);
        EXPECT_EQ(replay.Generation, views.Generation);
        EXPECT_EQ(replay.FixedDemes, views.FixedDemes);
        EXPECT_EQ(replay.AverageQ, views.Summary.AverageQ);
        EXPECT_EQ(replay.Fst, views.Summary.Fst);
        for (int c = 0; c < kClassCount; ++c) {
            EXPECT_EQ(replay.Classes[static_cast<std::size_t>(c)], views.Classes.Count[static_cast<std::size_t>(c)]);
        }
    }
}

TEST(ClassPoolTest, FixedAndLostAreThoseOfTheReplicateWithThatSeed) {
    const ParameterTexts texts{"20", "5", "0.4", "60"};
    const ReplicateExperiment experiment(texts, ".", 42, 5, 1);
    for (std::uint32_t r = 1; r <= 5; ++r) {
        const ReplicateResult expected = experiment.RunOne(r);
        const ClassRun replay = ClassPool(Link(texts, expected.Seed), ".").RunOne(1);
        EXPECT_EQ(replay.FixedA, expected.FixedA);
        EXPECT_EQ(replay.Lost, expected.Lost);
        EXPECT_EQ(replay.Generation, expected.Generation);
    }
}

// 14 runs of two sets, a duplicate and a bad line.
std::string ClassText() {
    std::string text;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) text += Link({"10", "10", "0.5", "40"}, seed) + "\n";
    for (std::uint64_t seed = 1; seed <= 6; ++seed) text += Link({"10", "100", "0.5", "40"}, seed) + "\n";
    return text + Link({"10", "10", "0.5", "40"}, 3) + "\nnot a link\n";
}

TEST(ClassPoolTest, APoolIsTheSumOfItsRuns) {
    ClassPool pool(ClassText(), ".");
    ASSERT_EQ(pool.ReplayCount(), 14u);
    pool.Run(1);
    ASSERT_EQ(pool.Groups().size(), 2u);
    for (std::size_t g = 0; g < 2; ++g) {
        PoolGroup sum;
        std::uint64_t classes = 0;
        for (std::uint32_t k = 1; k <= pool.ReplayCount(); ++k) {
            if (pool.ReplayLink(k).Group != static_cast<int>(g)) continue;
            const ClassRun run = pool.RunOne(k);
            ++sum.Runs;
            sum.FixedA += run.FixedA;
            sum.Lost += run.Lost;
            sum.FixedDemes += run.FixedDemes;
            sum.AverageQSum += run.AverageQ;
            sum.HeterozygositySum += run.Heterozygosity;
            for (const auto c : run.Classes) classes += c;
        }
        const PoolGroup& group = pool.Groups()[g];
        EXPECT_EQ(group.Runs, sum.Runs);
        EXPECT_EQ(group.FixedA, sum.FixedA);
        EXPECT_EQ(group.Lost, sum.Lost);
        EXPECT_EQ(group.FixedDemes, sum.FixedDemes);
        EXPECT_EQ(group.AverageQSum, sum.AverageQSum);
        EXPECT_EQ(group.HeterozygositySum, sum.HeterozygositySum);
        std::uint64_t pooled = 0;
        for (const auto c : group.Classes) pooled += c;
        EXPECT_EQ(pooled, classes);
        EXPECT_EQ(pooled, group.Demes());
    }
    EXPECT_TRUE(pool.AnyBad());
    EXPECT_EQ(pool.RunOfLine(15), nullptr) << "a duplicate is counted at its first line only";
}

TEST(ClassPoolTest, ThePoolIsTheSameForAnyThreadCount) {
    ClassPool alone(ClassText(), ".");
    alone.Run(1);
    for (const unsigned threads : {2u, 4u, 32u}) {
        ClassPool shared(ClassText(), ".");
        std::uint32_t told = 0;
        shared.Run(threads, [&](const ClassRun& run) { EXPECT_EQ(run.Replay, ++told); });
        EXPECT_EQ(PoolCsv(shared), PoolCsv(alone)) << threads << " threads";
    }
}

TEST(ClassPoolTest, AStoppedReplayKeepsTheRunsBeforeIt) {
    ClassPool whole(ClassText(), ".");
    whole.Run(1);
    for (const unsigned threads : {1u, 3u}) {
        ClassPool stopped(ClassText(), ".");
        std::atomic<bool> stop{false};
        stopped.Run(threads, [&](const ClassRun& run) { stop = run.Replay >= 5; }, &stop);
        // Alone it stops at once; with workers the runs they held still come.
        ASSERT_GE(stopped.Done(), 5u);
        if (threads == 1) {
            ASSERT_EQ(stopped.Done(), 5u);
        }
        for (std::uint32_t k = 0; k < stopped.Done(); ++k) {
            EXPECT_EQ(stopped.Runs()[k].AverageQ, whole.Runs()[k].AverageQ);
        }
        // What was not replayed is replayed by the next Run.
        stop = false;
        stopped.Run(threads);
        EXPECT_EQ(PoolCsv(stopped), PoolCsv(whole));
    }
}

TEST(ClassPoolTest, AStopBeforeTheStartReplaysNothing) {
    for (const unsigned threads : {1u, 4u}) {
        ClassPool pool(ClassText(), ".");
        const std::atomic<bool> stop{true};
        pool.Run(threads, {}, &stop);
        EXPECT_EQ(pool.Done(), 0u);
        EXPECT_EQ(pool.Groups()[0].Runs, 0u);
    }
}

TEST(ClassPoolTest, ThePooledSharesHoldTheChainsExpectation) {
    // 300 runs of 10 demes: 3000 demes, whose shares fixed and lost by
    // generation 15 the exact chain predicts (and q0 does not: many still drift).
    std::string text;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) text += Link({"10", "4", "0.3", "15"}, seed * 7919) + "\n";
    ClassPool pool(text, ".");
    pool.Run(2);
    const PoolGroup& group = pool.Groups()[0];
    ASSERT_TRUE(group.Expected.has_value());
    EXPECT_TRUE(group.FixedForA().Holds(group.Expected->FixedA)) << group.Expected->FixedA;
    EXPECT_TRUE(group.LostShare().Holds(group.Expected->Lost)) << group.Expected->Lost;
    double classes = 0.0;
    for (const double p : group.Expected->Classes) classes += p;
    EXPECT_NEAR(classes, 1.0, 1e-12);
    // A wrong model would not pass: q0 itself lies far outside at generation 15.
    EXPECT_FALSE(group.FixedForA().Holds(0.3));
}

TEST(ClassPoolTest, TheChainIsLeftOutWhereTheTheoryWindowLeavesItOut) {
    for (const char* line : {"x#demes=2&size=1001&initial-q=0.5&generations=10&seed=1",
                             "x#demes=2&size=10&initial-q=0&generations=10&seed=1",
                             "x#demes=2&size=10&initial-q=1&generations=10&seed=1"}) {
        ClassPool pool(line, ".");
        pool.ExpectTheory();
        EXPECT_FALSE(pool.Groups()[0].Expected.has_value()) << line;
    }
}

TEST(ClassPoolTest, TheCsvNamesItsColumnsAndPoolsEachSet) {
    ClassPool pool(ClassText(), ".");
    pool.Run(2);
    const std::string csv = PoolCsv(pool);
    EXPECT_EQ(csv.rfind("link,runs,demes,size,initial_q,generations,seed,generation,fixed_demes,fixed_a,lost,"
                        "average_q,fst,heterozygosity,class_0,class_1,", 0), 0u);
    EXPECT_NE(csv.find(",class_10\n1,1,10,10,0.5,40,1,"), std::string::npos);
    EXPECT_NE(csv.find("\npooled,8,10,10,0.5,40,,,"), std::string::npos);
    EXPECT_NE(csv.find("\npooled,6,10,100,0.5,40,,,"), std::string::npos);
    EXPECT_EQ(csv.find("\n15,"), std::string::npos) << "a duplicate has no row of its own";
}

}  // namespace
}  // namespace kirvo
