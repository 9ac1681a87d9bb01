// The kirvo command of a run, pasted into a POSIX shell: kirvo gets every
// text as it was typed, and runs the run the window ran in any locale.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "Kirvo.h"
#include "RunCommand.h"
#include "RunTextCases.h"

namespace kirvo::cli {
namespace {

// The words a POSIX shell hands kirvo for command, and the LC_ALL kirvo sees
// (first word): kirvo is a shell function that prints them, NUL after each.
std::vector<std::string> ShellArguments(const std::string& command) {
    const std::string script = "kirvo() { printf '%s\\0' \"${LC_ALL-unset}\" \"$@\"; }; " + command;
    std::string quoted = "'";
    for (const char c : script) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    FILE* shell = popen(("env -u LC_ALL /bin/sh -c " + quoted + "'").c_str(), "r");
    std::vector<std::string> words(1);
    for (int c = std::fgetc(shell); c != EOF; c = std::fgetc(shell)) {
        if (c == 0) {
            words.emplace_back();
        } else {
            words.back() += static_cast<char>(c);
        }
    }
    pclose(shell);
    words.pop_back();
    return words;
}

TEST(RunCommandShellTest, ShellHandsKirvoEveryTextAsItIs) {
    for (const ParameterTexts& texts : kAwkward) {
        // A point or a comma in Initial Q fixes the locale the command runs in.
        const std::string locale = texts.InitialQ.find_first_of(".,") != std::string::npos ? "C" : "unset";
        const std::vector<std::string> expected = {locale,         "--demes",   texts.DemeCount,
                                                   "--size",        texts.DemeSize, "--initial-q",
                                                   texts.InitialQ, "--generations", texts.Generations,
                                                   "--seed",        "42"};
        EXPECT_EQ(ShellArguments(RunCommand(texts, 42, ".")), expected) << Shown(texts);
    }
}

// kirvo's CSV lines for the arguments read with separator.
std::string CsvRun(std::vector<std::string> arguments, const std::string& separator) {
    arguments.push_back("--csv");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunKirvo(arguments, separator, out, err), 0) << err.str();
    return out.str();
}

// The run in the window's locale and in the C locale (the usual shell of a
// server or a fresh account): both read what the window read.
TEST(RunCommandShellTest, CommandGivesTheSameRunInTheWindowsLocaleAndInC) {
    const struct {
        ParameterTexts Texts;
        const char* Separator;
    } cases[] = {
        {{"7", "30", "0.25", "60"}, "."},
        {{"7", "30", "0,25", "60"}, ","},
        {{" 7", "$1E", "2,5E-1", "60"}, ","},
        {{"7", "30", "0٫3", "60"}, "٫"},
    };
    for (const auto& c : cases) {
        const std::string window =
            CsvRun({"--seed", "99", "--demes", c.Texts.DemeCount, "--size", c.Texts.DemeSize, "--initial-q",
                    c.Texts.InitialQ, "--generations", c.Texts.Generations},
                   c.Separator);
        const std::vector<std::string> words = ShellArguments(RunCommand(c.Texts, 99, c.Separator));
        ASSERT_GE(words.size(), 2u);
        // The shell's own locale: English, German, or the window's.
        for (const std::string& shellSeparator : {std::string("."), std::string(","), std::string(c.Separator)}) {
            // Under LC_ALL=C kirvo reads "." whatever the shell's locale.
            const std::string separator = words[0] == "C" ? "." : shellSeparator;
            EXPECT_EQ(CsvRun({words.begin() + 1, words.end()}, separator), window)
                << c.Texts.InitialQ << " read with " << shellSeparator;
        }
    }
}

}  // namespace
}  // namespace kirvo::cli
