// kirvo, the headless runner: its output forms, its errors and its exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "ClassPool.h"
#include "DecimalSeparator.h"
#include "Kirvo.h"
#include "KirvoOptions.h"
#include "DriftFormulas.h"
#include "ReplicateExperiment.h"
#include "KirvoVersion.h"
#include "PoolCsv.h"
#include "SamplingKernel.h"
#include "WrightFisherChain.h"

namespace kirvo::cli {
namespace {

// What one run returned and wrote. Output and errors are kept apart because many tests demand that
// one of the two be exactly empty.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// Calls RunKirvo in this process with string streams, so no program is started and no real
// descriptor is written. The separator is passed in, not read from the environment, so the tests
// give the same result under every locale of the machine.
Result Kirvo(const std::vector<std::string>& arguments, const std::string& separator = ".") {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunKirvo(arguments, separator, out, err);
    return {status, out.str(), err.str()};
}

// std::getline drops the newline and yields no extra line after a final one, so "a\nb\n" and
// "a\nb" both give two lines. Sizes counted from this are therefore lines printed, the header
// among them.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Empty fields inside a line are kept, but an empty one at the very end is lost: "a,,b" gives
// three fields and "a,b," only two. A caller whose last column may be empty has to append one more
// gap first.
std::vector<std::string> Fields(const std::string& line, char gap) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, gap);) fields.push_back(field);
    return fields;
}

// The text form's header line without --theory or --demes-q.
const std::string kTextHeader =
    "generation fixed_demes average_q fst class_0 class_1 class_2 class_3 class_4 class_5 class_6 class_7 class_8 "
    "class_9 class_10\n";

TEST(KirvoTest, CsvHasItsHeaderAndOneRowPerGeneration) {
    // With a start frequency of 0 the draws cannot change anything, so the last row can be written
    // out in full without depending on the seed.
    const Result r = Kirvo({"--csv", "--seed", "5", "--demes", "3", "--generations", "12", "--initial-q", "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    // The header and 12 generations. The run goes on to its last generation although no deme can
    // change.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0],
              "generation,fixed_demes,average_q,fst,class_0,class_1,class_2,class_3,class_4,class_5,class_6,"
              "class_7,class_8,class_9,class_10");
    // Demes that start lost stay in class 0 with average 0 and Fst 0.
    EXPECT_EQ(lines[12], "12,0,0,0,3,0,0,0,0,0,0,0,0,0,0");
}

TEST(KirvoTest, CsvRowsAreConsistent) {
    const Result r = Kirvo({"--csv", "--demes-q", "--seed", "9", "--demes", "4", "--size", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    EXPECT_EQ(Fields(lines[0], ',').back(), "q_4");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto f = Fields(lines[i], ',');
        // A row is generation, fixed_demes, average_q and fst, then the 11 classes, then one q for
        // each of the 4 demes: 19 fields, with the classes at 4 to 14 and the frequencies at 15 to
        // 18.
        ASSERT_EQ(f.size(), 4u + 11u + 4u);
        EXPECT_EQ(std::stoi(f[0]), static_cast<int>(i));
        int classes = 0;
        // Each deme falls into exactly one class, so the 11 counts add up to the 4 demes in every
        // generation.
        for (std::size_t j = 4; j < 15; ++j) classes += std::stoi(f[j]);
        EXPECT_EQ(classes, 4);
        // Shortest round-trip reals read back as the same doubles.
        long double sum = 0.0L;
        // The running sum is rounded to double after each addition, and in deme order. The
        // comparison below is exact, so another order or a sum kept in long double could differ in
        // the last bit and fail.
        for (std::size_t j = 15; j < 19; ++j) sum = static_cast<double>(sum + std::stod(f[j]));
        // The division by 4 is done in long double and rounded to double once, at the end.
        // fields[2] is average_q.
        EXPECT_EQ(std::stod(f[2]), static_cast<double>(sum / 4.0L));
    }
}

TEST(KirvoTest, AFixedSeedGivesTheSameOutputOnEveryRunAndKernel) {
    const std::vector<std::string> base = {"--csv", "--seed", "123", "--demes", "100", "--size", "300",
                                           "--generations", "300", "--demes-q"};
    const Result first = Kirvo(base);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(Kirvo(base).out, first.out);
    // The kernels are the ones SupportedKernels lists at run time. KernelName has to give the very
    // word that --kernel accepts, or the run would end as a usage error with an empty output and
    // fail the comparison.
    for (SamplingKernel kernel : SupportedKernels()) {
        auto arguments = base;
        arguments.insert(arguments.end(), {"--kernel", KernelName(kernel)});
        EXPECT_EQ(Kirvo(arguments).out, first.out) << KernelName(kernel);
    }
    // The neighbouring seed has to change the output. Without this check, a runner that ignored
    // --seed and always drew the same stream would pass everything above.
    EXPECT_NE(Kirvo({"--csv", "--seed", "124", "--demes", "100", "--size", "300", "--generations", "300",
                     "--demes-q"}).out,
              first.out);
}

TEST(KirvoTest, EveryPrintsItsMultiplesAndTheLastGeneration) {
    const Result r = Kirvo({"--every", "7", "--generations", "20", "--initial-q", "1", "--seed", "1"});
    ASSERT_EQ(r.status, 0);
    std::vector<std::string> generations;
    // The header is a line like the others here, so its first word, "generation", leads the
    // expected list. 20 is no multiple of 7 and appears only because it is the last generation.
    for (const auto& line : Lines(r.out)) generations.push_back(Fields(line, ' ')[0]);
    EXPECT_EQ(generations, (std::vector<std::string>{"generation", "7", "14", "20"}));
    // A start above 1 ends the run after one generation: all 10 demes are fixed, the average is 1,
    // fst is 0 and class_10 holds the 10 demes. The line is printed although 1 is no multiple of
    // 10, because it is the last. A start of exactly 1, as above, runs through all its
    // generations.
    const Result early = Kirvo({"--every", "10", "--initial-q", "1.5", "--seed", "1"});
    EXPECT_EQ(early.out, kTextHeader + "1 10 1 0 0 0 0 0 0 0 0 0 0 0 10\n");
}

TEST(KirvoTest, DefaultLinesUseTheRealTextsAndTheSeparator) {
    const Result r = Kirvo({"--seed", "3", "--demes", "2", "--size", "1", "--generations", "1", "--initial-q",
                            "0,25", "--demes-q"},
                           ",");
    ASSERT_EQ(r.status, 0);
    const auto f = Fields(Lines(r.out).at(1), ' ');
    // The 15 columns of the plain line and one q for each of the 2 demes, which stand at 15 and
    // 16.
    ASSERT_EQ(f.size(), 17u);
    // Size 1 means 2N = 2 copies, so a deme can only hold 0, 1 or 2 of them and its frequency is
    // 0, one half or 1. The half shows that the separator is used for printing as well.
    for (const std::string& q : {f[15], f[16]}) EXPECT_TRUE(q == "0" || q == "0,5" || q == "1") << q;
    // The separator replaces the point and is not accepted beside it: under a comma, a typed "0.5"
    // is refused.
    EXPECT_EQ(Kirvo({"--dry-run", "--initial-q", "0.5"}, ",").err, "'0.5' is not a valid floating point value.\n");
}

TEST(KirvoTest, DryRunConvertsAndChecksOnly) {
    EXPECT_EQ(Kirvo({"--dry-run"}).out, "demes=10 size=20 initial_q=0.5 generations=100\n");
    // The integer texts allow a leading blank and hexadecimal with either prefix: "$14" is 1 * 16
    // + 4 = 20 and "0x10" is 16.
    EXPECT_EQ(Kirvo({"--dry-run", "--demes", " 7", "--size", "$14", "--initial-q", "0.1", "--generations", "0x10"}).out,
              "demes=7 size=20 initial_q=0.1 generations=16\n");
    // The dry run gives a zero's error as the run would (see KirvoErrors).
    EXPECT_EQ(Kirvo({"--dry-run", "--generations", "0"}).err, "Invalid floating point operation.\n");
    // 16384 is one above the largest deme size, so the range check refuses it. Nothing goes to the
    // output, not even the values that did convert.
    const Result bad = Kirvo({"--dry-run", "--size", "16384"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
}

// A command line whose options are well formed but whose values the model refuses. These end with
// status 1, while the mistakes in UsageCase end with status 2.
struct ErrorCase {
    std::vector<std::string> arguments;
    std::string message;
    bool headed = false;  // the texts read well and the run fails at its first draw, after the header line
};

// One list of causes drives three tests: the plain run, the dry run and the replicates. A new case
// must therefore give the same message in all three, and its headed flag matters to the plain run
// only.
class KirvoErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(KirvoErrors, PrintTheErrorBoxMessageAndExitOne) {
    auto arguments = GetParam().arguments;
    // A run without a seed tells the one it chose on the error stream, which would spoil the exact
    // comparison of the message below.
    arguments.insert(arguments.end(), {"--seed", "1"});
    const Result r = Kirvo(arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, GetParam().message + "\n");
    // The header is printed before the first draw, so a failure at that draw leaves it in the
    // output, while a text that does not convert fails before anything is printed.
    EXPECT_EQ(r.out, GetParam().headed ? kTextHeader : "");
}

TEST_P(KirvoErrors, DryRunRefusesWithTheRunsMessageAndStatus) {
    auto arguments = GetParam().arguments;
    // No seed is given here and the message must still stand alone, so a dry run tells no seed.
    arguments.push_back("--dry-run");
    const Result r = Kirvo(arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, GetParam().message + "\n");
    EXPECT_EQ(r.out, "");
}

TEST_P(KirvoErrors, ReplicatesRefuseBeforeTheirFirstLine) {
    auto arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--replicates", "3", "--seed", "1"});
    const Result r = Kirvo(arguments);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, GetParam().message + "\n");
    // Empty for the headed cases too: with replicates, the zeros are refused before even the
    // header line goes out.
    EXPECT_EQ(r.out, "");
}

// With two bad texts, the first in box order is reported. Zeros convert and fail only in the
// arithmetic: size 0 as a division by zero, 0 demes or 0 generations as an invalid operation.
// Other values outside the range get the message naming the box, which repeats the text as typed,
// so 0x4000 is not shown as 16384. In the last case the literal is split after \x9b because a hex
// escape takes every hex digit that follows and would swallow the "31".
INSTANTIATE_TEST_SUITE_P(
    Causes, KirvoErrors,
    testing::Values(ErrorCase{{"--demes", "abc"}, "'abc' is not a valid integer value."},
                    ErrorCase{{"--demes", "abc", "--size", "x"}, "'abc' is not a valid integer value."},
                    ErrorCase{{"--initial-q", ""}, "'' is not a valid floating point value."},
                    ErrorCase{{"--initial-q", "1e400"}, "Floating point overflow."},
                    ErrorCase{{"--size", "0"}, "Floating point division by zero.", true},
                    ErrorCase{{"--generations", "0"}, "Invalid floating point operation.", true},
                    ErrorCase{{"--generations", "0", "--demes", "0"}, "Invalid floating point operation.", true},
                    ErrorCase{{"--demes", "0"}, "Invalid floating point operation.", true},
                    ErrorCase{{"--demes", "101"}, "No of Demes must be from 1 to 100; '101' is out of range."},
                    ErrorCase{{"--generations", "-5"}, "Generation must be from 1 to 32767; '-5' is out of range."},
                    ErrorCase{{"--demes", "$FFFFFFFF"},
                              "No of Demes must be from 1 to 100; '$FFFFFFFF' is out of range."},
                    ErrorCase{{"--size", "0x4000"}, "Deme size must be from 1 to 16383; '0x4000' is out of range."},
                    // A pasted text's escapes are shown, never sent to the terminal.
                    ErrorCase{{"--demes", "\x1b]0;PWNED\a\x1b[2J"}, "'\\e]0;PWNED\\a\\e[2J' is not a valid integer value."},
                    ErrorCase{{"--initial-q", "\xc2\x9b" "31m\x01\xff\u200f"},
                              "'\\u009b31m\\x01\\xff\u200f' is not a valid floating point value."}));

TEST(KirvoTest, OutputAlreadyPrintedStaysWhenTheRunFails) {
    // Zero demes convert but fail at the first draw, so the CSV header is out by then and is not
    // taken back.
    const Result r = Kirvo({"--csv", "--demes", "0", "--seed", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.out).size(), 1u) << "the header stays";
    EXPECT_EQ(r.err, "Invalid floating point operation.\n");
}

// What --replicates says of the options it cannot honour.
const std::string kReplicateLines =
    "--replicates prints one line per replicate: no --theory, --demes-q or --every";

// A command line refused for its form: an unknown option, a missing or malformed value, or options
// that exclude each other.
struct UsageCase {
    std::vector<std::string> arguments;
    std::string reason;  // the line after "kirvo: "
};

// The command line, as a failing case names it.
void PrintTo(const UsageCase& c, std::ostream* os) {
    // GoogleTest finds this overload through the namespace of UsageCase, so the two must stay
    // together; otherwise a failing case would be shown as raw bytes. The blank after each
    // argument leaves an empty argument visible as two blanks in a row.
    for (const std::string& argument : c.arguments) *os << argument << ' ';
}

class KirvoUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(KirvoUsage, GivesTheReasonAndWhereToReadMoreAndExitsTwo) {
    // No --seed is added, unlike in the tests above: the refusal comes before a seed is chosen and
    // told, so the error stream holds these two lines only.
    const Result r = Kirvo(GetParam().arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "kirvo: " + GetParam().reason + "\nTry 'kirvo --help'.\n");
    EXPECT_EQ(r.out, "");
}

// Many numbers sit just past a limit. 18446744073709551616 is 2^64, one more than a seed can hold,
// and 4294967297 is 2^32 + 1, which would turn into a valid 1 if it were cut to 32 bits before the
// check. Form is judged before size, so "99999999999999999999x" is not a whole number rather than
// too large. Options that exclude each other do so by being present, whatever their value:
// --every=1 and --threads=1 are refused although they would change nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, KirvoUsage,
    testing::Values(
        UsageCase{{"--bogus"}, "unknown option '--bogus'"}, UsageCase{{"--size"}, "--size needs a value"},
        UsageCase{{"--every", "0"}, "--every needs a whole number of at least 1, not '0'"},
        UsageCase{{"--seed", "-1"}, "--seed needs a whole number of at least 0, not '-1'"},
        UsageCase{{"--seed", "18446744073709551616"},
                  "--seed takes at most 18446744073709551615, not '18446744073709551616'"},
        UsageCase{{"--seed", "1e3"}, "--seed needs a whole number of at least 0, not '1e3'"},
        UsageCase{{"--every", "4294967296"}, "--every takes at most 4294967295, not '4294967296'"},
        UsageCase{{"--every", ""}, "--every needs a whole number of at least 1, not ''"},
        UsageCase{{"--replicates", "99999999999999999999"},
                  "--replicates takes at most 1000000, not '99999999999999999999'"},
        UsageCase{{"--replicates", "-3"}, "--replicates needs a whole number of at least 1, not '-3'"},
        UsageCase{{"--replicates", "2", "--threads", "4294967297"}, "--threads takes at most 1024, not '4294967297'"},
        UsageCase{{"--replicates", "2", "--threads", "99999999999999999999x"},
                  "--threads needs a whole number of at least 1, not '99999999999999999999x'"},
        UsageCase{{"--kernel", "sse9"}, "--kernel takes portable, avx2, avx512, neon or simd128, not 'sse9'"},
        UsageCase{{"--csv=1"}, "unknown option '--csv=1'"}, UsageCase{{"run"}, "unknown option 'run'"},
        UsageCase{{"--replicates", "0"}, "--replicates needs a whole number of at least 1, not '0'"},
        UsageCase{{"--replicates", "1000001"}, "--replicates takes at most 1000000, not '1000001'"},
        UsageCase{{"--threads", "0"}, "--threads needs a whole number of at least 1, not '0'"},
        UsageCase{{"--replicates", "2", "--threads", "1025"}, "--threads takes at most 1024, not '1025'"},
        UsageCase{{"--replicates", "2", "--theory"}, kReplicateLines},
        UsageCase{{"--replicates", "2", "--image", "a.png"},
                  "--replicates draws the experiment: --image with --image-part replicates"},
        UsageCase{{"--replicates", "2", "--image", "a.png", "--image-part", "theory"},
                  "--replicates draws the experiment: --image with --image-part replicates"},
        UsageCase{{"--image", "a.png", "--image-part", "replicates"},
                  "--image-part replicates draws an experiment: only with --replicates"},
        UsageCase{{"--demes-q", "--replicates", "2"}, kReplicateLines},
        UsageCase{{"--every", "10", "--replicates", "2"}, kReplicateLines},
        UsageCase{{"--replicates=2", "--every=1"}, kReplicateLines},
        UsageCase{{"--threads", "2"}, "a single run takes one thread: no --threads without --replicates or --pool"},
        UsageCase{{"--dry-run", "--threads=1"}, "a single run takes one thread: no --threads without --replicates or --pool"},
        UsageCase{{"--image", "a.gif"}, "--image takes a .png, .svg or .pdf file, not 'a.gif'"},
        UsageCase{{"--image", "png"}, "--image takes a .png, .svg or .pdf file, not 'png'"},
        UsageCase{{"--image", "a.png", "--image-scale", "5"}, "--image-scale takes at most 4, not '5'"},
        UsageCase{{"--image", "a.png", "--image-scale", "0"}, "--image-scale needs a whole number of at least 1, not '0'"},
        UsageCase{{"--image", "a.png", "--image-scale", "1.5"},
                  "--image-scale needs a whole number of at least 1, not '1.5'"},
        UsageCase{{"--image", "a.svg", "--image-scale", "2"},
                  "--image-scale sets a PNG's pixels; an .svg or .pdf figure is drawn in vectors"},
        UsageCase{{"--image-scale", "2"}, "--image-scale and --image-part shape the figure: only with --image"},
        UsageCase{{"--image-part=plot", "--csv"}, "--image-scale and --image-part shape the figure: only with --image"},
        UsageCase{{"--image", "a.pdf", "--image-part", "legend"},
                  "--image-part takes window, plot, chart, theory or replicates, not 'legend'"}));

// A stream whose every write fails, as on a full disk.
class FullDisk : public std::streambuf {
protected:
    // No buffer is set, so each character written comes here, and the end-of-file value tells the
    // stream that the write failed, which sets its bad state.
    int overflow(int) override { return traits_type::eof(); }
};

TEST(KirvoTest, OutputThatCannotBeWrittenIsAnError) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--seed", "1"}, std::vector<std::string>{"--dry-run"},
          std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"},
          std::vector<std::string>{"--replicates", "2", "--seed", "1"}}) {
        // A new buffer and stream for each command line, because a stream that has failed stays
        // failed and would carry the error into the next case.
        FullDisk disk;
        std::ostream out(&disk);
        std::ostringstream err;
        EXPECT_EQ(RunKirvo(arguments, ".", out, err), 1);
        // The message stands alone: neither a summary of the replicates nor anything else follows
        // it on the error stream.
        EXPECT_EQ(err.str(), "kirvo: cannot write the output\n");
    }
}

// Takes `room` bytes, then fails every write; counts the failed attempts.
class FillingDisk : public std::streambuf {
public:
    // Room is counted in bytes. This works because the buffer has no put area, so characters
    // arrive in overflow one at a time.
    explicit FillingDisk(std::size_t room) : room_(room) {}
    int failedWrites = 0;

protected:
    int overflow(int c) override {
        if (room_ == 0) {
            ++failedWrites;
            return traits_type::eof();
        }
        --room_;
        // Any value other than end-of-file counts as success, and the character itself is such a
        // value.
        return c;
    }

private:
    std::size_t room_;
};

TEST(KirvoTest, AFailedWriteEndsTheRunAtOnce) {
    // The text header takes 126 bytes, so it fits and the disk fills up within the first few
    // generation lines, in the middle of the run rather than at its start.
    FillingDisk disk(200);
    std::ostream out(&disk);
    std::ostringstream err;
    // A start of 0 does not end the run early, so nearly all of the 32767 generations still lie
    // ahead when the write fails.
    EXPECT_EQ(RunKirvo({"--seed", "1", "--initial-q", "0", "--generations", "32767"}, ".", out, err), 1);
    EXPECT_EQ(err.str(), "kirvo: cannot write the output\n");
    EXPECT_EQ(disk.failedWrites, 1) << "nothing is written after the first failure";
}

TEST(KirvoTest, WithoutASeedTheSeedUsedIsToldAndRepeatsTheRun) {
    const Result r = Kirvo({"--csv", "--demes", "5", "--demes-q"});
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.err.rfind("seed: ", 0), 0u) << r.err;
    // Cuts off the 6 characters of "seed: " and the final newline, 7 in all: "seed: 42\n" has 9
    // characters, which leaves 2, the "42".
    const std::string seed = r.err.substr(6, r.err.size() - 7);
    EXPECT_EQ(r.err, "seed: " + seed + "\n");
    const Result again = Kirvo({"--csv", "--demes", "5", "--demes-q", "--seed", seed});
    EXPECT_EQ(again.out, r.out);
    EXPECT_EQ(again.err, "") << "a given seed is not repeated";
}

TEST(KirvoTest, CsvCommentsCarryTheSeedInTheFirstLine) {
    const Result plain = Kirvo({"--csv", "--seed", "42"});
    const Result commented = Kirvo({"--csv", "--seed", "42", "--csv-comments"});
    // The option adds one line in front and changes no byte after it. The line is there for a
    // given seed as well, though such a seed is not told on the error stream.
    EXPECT_EQ(commented.out, "# seed: 42\n" + plain.out);
    EXPECT_EQ(Lines(plain.out).at(0).rfind("generation,", 0), 0u) << "off by default";
}

TEST(KirvoTest, TheDefaultInitialQUsesTheLocalesSeparator) {
    // A typed "0.5" is refused under a comma, so the default has to be a text made with the
    // separator in use. The dry run's own line still shows a point.
    const Result r = Kirvo({"--dry-run"}, ",");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "demes=10 size=20 initial_q=0.5 generations=100\n");
    EXPECT_EQ(Kirvo({"--seed", "1"}, ",").status, 0);
}

TEST(KirvoTest, LinesSkippedByEveryAreTheSameWhenPrinted) {
    const std::vector<std::string> base = {"--csv", "--demes-q", "--theory", "--seed", "77", "--demes", "30",
                                           "--size", "8", "--generations", "60", "--initial-q", "0.3"};
    const auto all = Lines(Kirvo(base).out);
    auto arguments = base;
    arguments.insert(arguments.end(), {"--every", "7"});
    const auto some = Lines(Kirvo(arguments).out);
    std::vector<std::string> expected = {all.at(0)};
    // The header is at index 0, so the index of a line equals its generation: 7, 14 and so on up
    // to 56.
    for (std::size_t i = 7; i < all.size(); i += 7) expected.push_back(all[i]);
    // Generation 60 is no multiple of 7 and is added as the last line. The test for equality keeps
    // a last line that is a multiple from being expected twice.
    if (expected.back() != all.back()) expected.push_back(all.back());
    EXPECT_EQ(some, expected);
}

TEST(KirvoTest, TheoryColumnsStandBesideTheSimulation) {
    const Result r = Kirvo({"--csv", "--theory", "--demes-q", "--seed", "3", "--demes", "20", "--size", "5",
                            "--initial-q", "0.37", "--generations", "30"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = Lines(r.out);
    const auto header = Fields(lines.at(0), ',');
    // 15 plain columns, 15 of theory at 15 to 29, and the q of the 20 demes at 30 to 49.
    ASSERT_EQ(header.size(), 15u + 15u + 20u);
    EXPECT_EQ(header[15], "heterozygosity");
    EXPECT_EQ(header[16], "expected_heterozygosity");
    EXPECT_EQ(header[17], "expected_fst");
    EXPECT_EQ(header[18], "expected_fixed");
    EXPECT_EQ(header[19], "expected_class_0");
    EXPECT_EQ(header[29], "expected_class_10");
    // The chain takes the number of gene copies, 2N = 10 for size 5, not the deme size.
    WrightFisherChain chain(10, 0.37);
    for (std::size_t g = 1; g < lines.size(); ++g) {
        const auto f = Fields(lines[g], ',');
        ASSERT_EQ(f.size(), header.size());
        const int t = std::stoi(f[0]);
        double heterozygosity = 0.0;
        // The heterozygosity of one deme is 2q(1 - q), and the column is its mean over the 20
        // demes.
        for (std::size_t i = 30; i < 50; ++i) heterozygosity += 2.0 * std::stod(f[i]) * (1.0 - std::stod(f[i]));
        // A small tolerance here, because this sum may round differently from the program's. The
        // expected values below come from the same functions and are printed so that they read
        // back unchanged, so they are compared exactly.
        EXPECT_NEAR(std::stod(f[15]), heterozygosity / 20.0, 1e-15) << t;
        EXPECT_EQ(std::stod(f[16]), ExpectedHeterozygosity(0.37, 10, t));
        EXPECT_EQ(std::stod(f[17]), ExpectedFst(10, t));
        // The rows come in generation order, so one chain is moved on from row to row instead of
        // being started again for each.
        chain.AdvanceTo(t);
        // The chain gives probabilities for one deme; the columns give expected numbers of demes,
        // hence the factor 20.
        EXPECT_EQ(std::stod(f[18]), 20 * chain.FixedOrLostProbability()) << t;
        double demes = 0.0;
        for (std::size_t j = 0; j < kClassCount; ++j) {
            EXPECT_EQ(std::stod(f[19 + j]), 20 * chain.ClassProbabilities()[j]) << t << " class " << j;
            demes += std::stod(f[19 + j]);
        }
        // The class probabilities add up to 1, so the expected counts add up to the 20 demes,
        // apart from rounding.
        EXPECT_NEAR(demes, 20.0, 1e-12);
    }
}

TEST(KirvoTest, AboveTwoThousandCopiesTheChainsColumnsAreEmpty) {
    // Size 1001 makes 2N = 2002, the first even number of copies above the limit of 2000.
    const Result csv = Kirvo({"--csv", "--theory", "--seed", "1", "--size", "1001", "--generations", "2"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::string line = Lines(csv.out).at(1);
    // The last column is empty here and Fields would lose it, so a comma is added to close it.
    // Without that, 29 fields would be found instead of 30.
    const auto f = Fields(line + ",", ',');
    ASSERT_EQ(f.size(), 30u) << line;
    // The expected fst is still there, because it comes from a formula and not from the chain.
    // Only expected_fixed and the 11 class columns, 18 to 29, are left out.
    EXPECT_FALSE(f[17].empty());
    for (std::size_t i = 18; i < 30; ++i) EXPECT_EQ(f[i], "") << i;
    const Result text = Kirvo({"--theory", "--seed", "1", "--size", "1001", "--generations", "1"});
    // The text form separates its values by blanks, so an empty value would shift the columns; a
    // dash holds its place.
    EXPECT_EQ(Fields(Lines(text.out).at(1), ' ').back(), "-");
    EXPECT_NE(Kirvo({"--help"}).out.find("above 2N = 2000"), std::string::npos);
    // Size 1000 makes exactly 2000 copies, which still belongs to the range with a chain.
    const Result within = Kirvo({"--csv", "--theory", "--seed", "1", "--size", "1000", "--generations", "1"});
    EXPECT_FALSE(Fields(Lines(within.out).at(1), ',').at(29).empty());
}

TEST(KirvoTest, ReplicatesPrintTheSameBytesForAnyThreadCount) {
    const std::vector<std::string> base = {"--replicates", "600", "--seed", "8", "--demes", "6", "--size", "12"};
    auto one = base;
    one.insert(one.end(), {"--threads", "1"});
    auto two = base;
    two.insert(two.end(), {"--threads", "2"});
    const Result a = Kirvo(one);
    const Result b = Kirvo(two);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // The summary goes to the error stream and must not depend on the number of threads either.
    EXPECT_EQ(a.err, b.err);
    const auto lines = Lines(a.out);
    ASSERT_EQ(lines.size(), 601u);
    EXPECT_EQ(lines[0], "replicate,seed,generation,fixed_demes,fixed_a,lost,average_q,fst");
    const auto first = Fields(lines[1], ',');
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[0], "1");
    // Replicates are numbered from 1, and the seed column shows the replicate's own seed, derived
    // from the base seed 8 and its number.
    EXPECT_EQ(first[1], std::to_string(ReplicateExperiment::SeedOf(8, 1)));
    // The fixed demes of a replicate are those fixed for A and those that lost it, so the two
    // columns add up to the third.
    EXPECT_EQ(std::stoi(first[4]) + std::stoi(first[5]), std::stoi(first[3]));
    // The summary names each theory value and says whether it lies inside.
    for (const char* part : {"fixed for A:", "theory q0 = 0.5", "generation of fixation:", "Kimura-Ohta t1(q0)",
                             "generation of loss:", "exact Wright-Fisher chain", "diffusion approximations"}) {
        EXPECT_NE(a.err.find(part), std::string::npos) << part << "\n" << a.err;
    }
}

TEST(KirvoTest, ReplicatesWithoutASeedTellTheBaseSeed) {
    const Result r = Kirvo({"--replicates", "3", "--csv-comments"});
    ASSERT_EQ(r.status, 0);
    // The summary follows the seed on the error stream, so the number is cut at the first newline,
    // not at the end of the text as for a single run.
    const std::string seed = r.err.substr(6, r.err.find('\n') - 6);
    EXPECT_EQ(r.err.rfind("seed: ", 0), 0u);
    EXPECT_EQ(Lines(r.out).at(0), "# seed: " + seed);
    EXPECT_EQ(Kirvo({"--replicates", "3", "--csv-comments", "--seed", seed}).out, r.out);
}

TEST(KirvoTest, WithoutTheWindowsFiguresAreRefused) {
    // This test links the runner without the windows, as a KIRVO_WINDOWS=OFF build does.
    const Result r = Kirvo({"--seed", "1", "--generations", "3", "--every", "1", "--image", "run.PNG"});
    // Status 1 and not 2: the ending is accepted in capitals, so the command line is in order, and
    // only drawing the figure fails, after the lines are out.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kirvo: figures need the windows build (this kirvo was built without Qt)\n");
    EXPECT_EQ(Lines(r.out).size(), 4u) << "the header and the run's lines come first";
    EXPECT_EQ(Kirvo({"--seed", "1", "--image", "run.png"}).out, "") << "--image alone prints no lines";
}

TEST(KirvoTest, TextLinesHaveAHeaderNamingTheCsvColumns) {
    for (const std::vector<std::string>& form :
         {std::vector<std::string>{}, std::vector<std::string>{"--theory"}, std::vector<std::string>{"--demes-q"},
          std::vector<std::string>{"--theory", "--demes-q", "--every", "2"}}) {
        std::vector<std::string> text = {"--seed", "6", "--demes", "3", "--generations", "4"};
        text.insert(text.end(), form.begin(), form.end());
        auto csv = text;
        csv.push_back("--csv");
        const auto textLines = Lines(Kirvo(text).out);
        const auto csvLines = Lines(Kirvo(csv).out);
        ASSERT_FALSE(textLines.empty());
        // Both forms must give the same names in the same order; only the gap between them
        // differs.
        EXPECT_EQ(Fields(textLines[0], ' '), Fields(csvLines.at(0), ',')) << textLines[0];
        EXPECT_EQ(textLines.size(), csvLines.size());
        // Every line has as many values as the header has names.
        for (std::size_t i = 1; i < textLines.size(); ++i) {
            // This holds only while no value prints as an empty text or contains a blank.
            EXPECT_EQ(Fields(textLines[i], ' ').size(), Fields(textLines[0], ' ').size()) << textLines[i];
        }
    }
    // 15 plain columns and 15 of theory.
    EXPECT_EQ(Fields(Lines(Kirvo({"--theory", "--seed", "1"}).out).at(0), ' ').size(), 30u);
}

struct LinesCase {
    std::vector<std::string> arguments;  // options after --image a.png
    bool lines;                          // whether the run's lines are printed
};

class ImageLines : public testing::TestWithParam<LinesCase> {};

TEST_P(ImageLines, AreAskedForByAnOutputOption) {
    std::vector<std::string> arguments = {"--image", "a.png"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    // Only the options are parsed, so nothing is run and no a.png is written.
    EXPECT_EQ(ParseOptions(arguments).Lines, GetParam().lines);
}

// Options that choose the model, the seed or the kernel do not ask for lines; those that shape the
// printed output do. Being given is what counts: --every 1 asks for lines although every
// generation is printed without it too.
INSTANTIATE_TEST_SUITE_P(
    Options, ImageLines,
    testing::Values(LinesCase{{}, false}, LinesCase{{"--seed", "3", "--demes", "5", "--size", "7"}, false},
                    LinesCase{{"--kernel", "portable", "--generations", "9", "--initial-q", "0.2"}, false},
                    LinesCase{{"--csv"}, true}, LinesCase{{"--csv-comments"}, true}, LinesCase{{"--demes-q"}, true},
                    LinesCase{{"--theory"}, true}, LinesCase{{"--every", "1"}, true}));

TEST(KirvoTest, PoolRefusesWhatItsLinksDecide) {
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--seed", "1"}, {"--demes", "5"}, {"--replicates", "3"}, {"--theory"},
          {"--image-part", "theory", "--image", "x.png"}, {"--dry-run"}}) {
        // The file need not exist: the refusal comes from the options alone. If the links were
        // opened first, the status would be 1, as for the missing file in the next test.
        std::vector<std::string> arguments{"--pool", "links.txt"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const Result r = Kirvo(arguments);
        EXPECT_EQ(r.status, 2) << extra[0];
        // The message names the first option of each set, so --image-part has to stand before the
        // --image that goes with it.
        EXPECT_EQ(r.err, "kirvo: --pool replays the runs its links name: no " + extra[0] + "\nTry 'kirvo --help'.\n");
    }
    // The thread count and the output form do not change which runs are replayed, so they are
    // accepted.
    EXPECT_EQ(ParseOptions({"--pool", "-", "--threads", "2", "--csv"}).Threads, 2u);
}

TEST(KirvoTest, PoolOfAFileThatCannotBeReadFails) {
    const Result missing = Kirvo({"--pool", "/nonexistent/links.txt"});
    // The command line itself is in order, so this is status 1, and the message comes without the
    // "kirvo: " prefix and the hint to --help.
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "'/nonexistent/links.txt' cannot be opened.\n");
    const Result folder = Kirvo({"--pool", "/"});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, "'/' is a folder, not a file.\n");
}

TEST(KirvoTest, PoolOfStandardInputIsThePoolOfItsText) {
    std::istringstream in("https://a/#demes=4&size=3&initial-q=0.25&generations=30&seed=5\n");
    std::ostringstream out, err;
    // Called directly, because the helper above has no input stream to hand over for "-".
    EXPECT_EQ(RunKirvo({"--pool", "-", "--csv"}, ".", in, out, err), 0) << err.str();
    ClassPool pool("https://a/#demes=4&size=3&initial-q=0.25&generations=30&seed=5\n", ".");
    // The command names no thread count while this pool runs on one thread, so equal bytes also
    // mean that the default count does not show in the output.
    pool.Run(1);
    EXPECT_EQ(out.str(), PoolCsv(pool));
    // No seed is told, because the link carries its own.
    EXPECT_EQ(err.str(), "");
}

TEST(KirvoTest, HelpAndVersion) {
    EXPECT_NE(Kirvo({"--help"}).out.find("--initial-q"), std::string::npos);
    EXPECT_EQ(Kirvo({"--version"}).out, std::string("kirvo ") + kirvo::kVersion + "\n");
    // 2^64 - 1 is the largest seed, one below the number refused among the usage cases. It is
    // given in the form with an equals sign.
    EXPECT_EQ(Kirvo({"--seed=18446744073709551615", "--dry-run"}).status, 0);
}

TEST(DecimalSeparatorTest, ComesFromTheNumericLocale) {
    // LC_ALL outranks the other locale variables, so whatever the machine sets for numbers does
    // not matter here.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(DecimalSeparatorFromEnvironment(), ".");
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(DecimalSeparatorFromEnvironment(), ".") << "an unreadable locale gives the point";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    const std::string german = DecimalSeparatorFromEnvironment();
    // The variable is removed before the check for the skip, since a skip returns at once and
    // would leave the German locale set for later tests in this process.
    unsetenv("LC_ALL");
    // A locale that is not installed gives the point, just like the unreadable name above, so the
    // comma can only be demanded where the answer differs from that fallback.
    if (german == ".") GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated on this machine";
    EXPECT_EQ(german, ",");
}

}  // namespace
}  // namespace kirvo::cli
