// The kirvo program in a batch job: a closed pipe or a full disk ends the run
// at once with the message and status 1, whether SIGPIPE was ignored by the
// caller or not; lines reach the output as they are produced, so a killed
// run leaves every line it printed; a decimal-comma locale runs the defaults;
// no thread count spins and a system short of threads still runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

#ifndef KIRVO_EMULATOR
#define KIRVO_EMULATOR ""
#endif

// The command that starts kirvo: its emulator's words (a cross build), then kirvo.
std::vector<std::string> KirvoCommand() {
    std::vector<std::string> words;
    std::istringstream emulator(KIRVO_EMULATOR);
    for (std::string word; std::getline(emulator, word, ',');) {
        if (!word.empty()) words.push_back(word);
    }
    words.push_back(KIRVO_PATH);
    return words;
}

struct Outcome {
    int status = -1;   // exit status, or 128 + signal
    std::string err;   // what kirvo wrote on stderr
};

// Starts kirvo with stdout on outFd; the child's SIGPIPE is `pipeSignal`,
// its address space at most `memory` bytes, its stdin inFd when given.
pid_t Start(const std::vector<std::string>& arguments, int outFd, int errFd, void (*pipeSignal)(int),
            const char* locale = nullptr, rlim_t memory = RLIM_INFINITY, int inFd = -1) {
    const pid_t child = fork();
    if (child != 0) return child;
    if (inFd >= 0) dup2(inFd, STDIN_FILENO);
    const rlimit limit{memory, memory};
    if (memory != RLIM_INFINITY) setrlimit(RLIMIT_AS, &limit);
    signal(SIGPIPE, pipeSignal);
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    if (locale != nullptr) setenv("LC_ALL", locale, 1);
    std::vector<std::string> command = KirvoCommand();
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

int Wait(pid_t child) {
    int raw = 0;
    waitpid(child, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// Runs kirvo into a pipe whose reading end is already closed.
Outcome IntoClosedPipe(const std::vector<std::string>& arguments, void (*pipeSignal)(int)) {
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    close(out[0]);
    const pid_t child = Start(arguments, out[1], err[1], pipeSignal);
    close(out[1]);
    close(err[1]);
    Outcome o;
    o.err = ReadAll(err[0]);
    close(err[0]);
    o.status = Wait(child);
    return o;
}

Outcome IntoFullDisk(const std::vector<std::string>& arguments) {
    const int full = open("/dev/full", O_WRONLY);
    int err[2];
    EXPECT_EQ(pipe(err), 0);
    const pid_t child = Start(arguments, full, err[1], SIG_DFL);
    close(full);
    close(err[1]);
    Outcome o;
    o.err = ReadAll(err[0]);
    close(err[0]);
    o.status = Wait(child);
    return o;
}

// A file of its own, removed when done.
class TemporaryFile {
public:
    TemporaryFile() : fd_(mkstemp(path_)) { EXPECT_GE(fd_, 0); }
    ~TemporaryFile() {
        close(fd_);
        unlink(path_);
    }
    int Fd() const { return fd_; }
    const char* Path() const { return path_; }
    std::string Text() const {
        std::ifstream in(path_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    char path_[32] = "/tmp/kirvo-output-XXXXXX";
    int fd_;
};

struct TimedOutcome {
    bool ended = false;  // ended by itself within the time; else killed
    int status = -1;     // exit status, or 128 + signal
    std::string out;     // what kirvo wrote on stdout
    std::string err;     // what kirvo wrote on stderr
};

// Runs kirvo, in at most `memory` bytes of address space, and kills it when
// it has not ended within `limit`, so that a hang fails the test instead of
// stopping the suite.
TimedOutcome RunWithin(const std::vector<std::string>& arguments, std::chrono::seconds limit,
                       rlim_t memory = RLIM_INFINITY, int inFd = -1) {
    TemporaryFile out, err;
    const pid_t child = Start(arguments, out.Fd(), err.Fd(), SIG_DFL, nullptr, memory, inFd);
    TimedOutcome o;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int raw = 0;
    while (!(o.ended = waitpid(child, &raw, WNOHANG) == child) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!o.ended) {
        kill(child, SIGKILL);
        waitpid(child, &raw, 0);
    }
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    o.out = out.Text();
    o.err = err.Text();
    return o;
}

const std::vector<std::vector<std::string>> kCommands = {
    {"--seed", "1", "--generations", "32767", "--initial-q", "0"},
    {"--help"},
    {"--version"},
    {"--dry-run"},
    {"--replicates", "50", "--seed", "1"},
};

TEST(KirvoProcessTest, AClosedPipeEndsTheRunWithStatusOne) {
    for (void (*pipeSignal)(int) : {SIG_DFL, SIG_IGN}) {
        for (const auto& arguments : kCommands) {
            const auto started = std::chrono::steady_clock::now();
            const Outcome o = IntoClosedPipe(arguments, pipeSignal);
            EXPECT_EQ(o.status, 1) << arguments[0];
            EXPECT_EQ(o.err, "kirvo: cannot write the output\n") << arguments[0];
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "ends at once";
        }
    }
}

TEST(KirvoProcessTest, AFullDiskEndsTheRunWithStatusOne) {
    for (const auto& arguments : kCommands) {
        const Outcome o = IntoFullDisk(arguments);
        EXPECT_EQ(o.status, 1) << arguments[0];
        EXPECT_NE(o.err.find("kirvo: cannot write the output\n"), std::string::npos) << arguments[0];
    }
}

TEST(KirvoProcessTest, AKilledRunLeavesEveryLineItPrinted) {
    char path[] = "/tmp/kirvo-lines-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    const int devNull = open("/dev/null", O_WRONLY);
    // Minutes of work, a line every 100 generations: without a flush per
    // line the first lines would sit in a buffer for many seconds.
    const pid_t child = Start({"--csv", "--seed", "1", "--demes", "100", "--size", "16383", "--generations", "32767",
                               "--every", "100"},
                              file, devNull, SIG_DFL);
    std::string text;
    for (int i = 0; i < 400 && std::count(text.begin(), text.end(), '\n') < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    kill(child, SIGKILL);
    EXPECT_EQ(Wait(child), 128 + SIGKILL);
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), {});
    close(file);
    close(devNull);
    unlink(path);
    ASSERT_GE(std::count(text.begin(), text.end(), '\n'), 3) << "lines arrive while the run goes on";
    EXPECT_EQ(text.back(), '\n') << "only whole lines";
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("generation,", 0), 0u);
    for (int g = 100; std::getline(lines, line); g += 100) {
        EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(g));
    }
}

TEST(KirvoProcessTest, TheDefaultsRunUnderADecimalCommaLocale) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const int devNull = open("/dev/null", O_WRONLY);
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = Start({"--seed", "2"}, out[1], err[1], SIG_DFL, "de_DE.UTF-8");
    close(out[1]);
    close(err[1]);
    const std::string text = ReadAll(out[0]);
    const std::string error = ReadAll(err[0]);
    close(out[0]);
    close(err[0]);
    close(devNull);
    EXPECT_EQ(Wait(child), 0) << error;
    EXPECT_EQ(error, "");
    EXPECT_NE(text.find('\n'), std::string::npos);
}

TEST(KirvoProcessTest, ThreadCountsThatWouldWrapARoundAreRefusedAtOnce) {
    for (const char* threads : {"16777216", "33554432", "4278190080"}) {
        const TimedOutcome o = RunWithin({"--replicates", "1", "--threads", threads, "--seed", "1"},
                                         std::chrono::seconds(20));
        ASSERT_TRUE(o.ended) << "--threads " << threads << " spins";
        EXPECT_EQ(o.status, 2) << threads;
        EXPECT_EQ(o.err, "kirvo: --threads takes at most 1024, not '" + std::string(threads) +
                             "'\nTry 'kirvo --help'.\n");
        EXPECT_EQ(o.out, "");
    }
}

TEST(KirvoProcessTest, ASystemOutOfThreadsRunsTheReplicatesOnFewer) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    if (KirvoCommand().size() > 1) GTEST_SKIP() << "the limit would bind the emulator, not kirvo";
    // 1.5 GB hold kirvo and some of its threads' stacks, not a thousand.
    const TimedOutcome limited = RunWithin({"--replicates", "1000", "--threads", "1000", "--seed", "1"},
                                           std::chrono::seconds(60), rlim_t{1500} * 1000 * 1000);
    const TimedOutcome one = RunWithin({"--replicates", "1000", "--threads", "1", "--seed", "1"},
                                       std::chrono::seconds(60));
    ASSERT_TRUE(limited.ended);
    ASSERT_EQ(limited.status, 0) << limited.err;
    EXPECT_TRUE(limited.out == one.out) << "the same replicates as on one thread";
    EXPECT_EQ(limited.err, one.err);
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 1001) << "a header and every replicate";
}

}  // namespace

namespace {

// A class's links: two parameter sets, a duplicate on line 4, a bad line 5.
constexpr const char* kClassLinks =
    "# 3b, Tuesday\n"
    "https://s.example/#demes=10&size=20&initial-q=0.5&generations=100&seed=1\n"
    "https://s.example/#demes=10&size=20&initial-q=0.5&generations=100&seed=2\n"
    "https://s.example/#demes=10&size=20&initial-q=0.50&generations=100&seed=1\n"
    "see you tomorrow\n"
    "https://s.example/#demes=10&size=50&initial-q=0.5&generations=100&seed=7\n";

TEST(KirvoProcessTest, PoolReadsStandardInputAndTellsBadLinesWithStatusOne) {
    TemporaryFile links;
    ASSERT_EQ(write(links.Fd(), kClassLinks, std::char_traits<char>::length(kClassLinks)),
              static_cast<ssize_t>(std::char_traits<char>::length(kClassLinks)));
    const TimedOutcome fromFile = RunWithin({"--pool", links.Path(), "--csv", "--threads", "1"}, std::chrono::seconds(60));
    ASSERT_EQ(lseek(links.Fd(), 0, SEEK_SET), 0);
    const TimedOutcome fromStdin = RunWithin({"--pool", "-", "--csv", "--threads", "3"}, std::chrono::seconds(60),
                                             RLIM_INFINITY, links.Fd());
    for (const TimedOutcome* o : {&fromFile, &fromStdin}) {
        ASSERT_TRUE(o->ended);
        EXPECT_EQ(o->status, 1);
        EXPECT_EQ(o->err, "line 4: the same run as line 2, counted once\nline 5: not a run link\n");
        EXPECT_NE(o->out.find("\n2,1,10,20,0.5,100,1,"), std::string::npos) << o->out;
        EXPECT_NE(o->out.find("\npooled,2,10,20,0.5,100,,,"), std::string::npos) << o->out;
        EXPECT_NE(o->out.find("\npooled,1,10,50,0.5,100,,,"), std::string::npos) << o->out;
    }
    EXPECT_EQ(fromStdin.out, fromFile.out) << "the same pool for one thread and three";
}

}  // namespace
