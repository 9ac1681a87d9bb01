// kirvo: runs the drift simulation from the command line.
#include <csignal>
#include <iostream>

#include "DecimalSeparator.h"
#include "Kirvo.h"

int main(int argc, char** argv) {
    // A closed pipe is then a failed write, reported with status 1, rather
    // than a silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return kirvo::cli::RunKirvo(arguments, kirvo::cli::DecimalSeparatorFromEnvironment(), std::cin, std::cout,
                                 std::cerr);
}
