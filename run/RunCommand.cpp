#include "RunCommand.h"

#include <algorithm>
#include <string_view>

namespace kirvo {
namespace {

// Whether c means nothing to the shell anywhere in a word after the first.
bool ShellSafe(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("_-.,:/+@%=").find(c) != std::string_view::npos;
}

// text with every separator replaced by ".".
std::string WithPoint(const std::string& text, const std::string& separator) {
    std::string converted;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        converted.append(text, from, at - from).append(".");
        from = at + separator.size();
    }
    return converted.append(text, from);
}

}  // namespace

std::string ShellWord(const std::string& text) {
    if (!text.empty() && std::all_of(text.begin(), text.end(), ShellSafe)) return text;
    std::string word = "'";
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string RunCommand(const ParameterTexts& texts, std::uint64_t seed, const std::string& separator,
                       std::optional<std::uint32_t> replicates) {
    std::string initialQ = texts.InitialQ;
    if (separator != "." && !separator.empty()) initialQ = WithPoint(initialQ, separator);
    // A point or a comma means one thing to kirvo in one locale and another in
    // the next: the command fixes the locale whose separator is the point.
    const bool separated = initialQ.find_first_of(".,") != std::string::npos;
    const std::string command = separated ? "LC_ALL=C kirvo" : "kirvo";
    return command + " --demes " + ShellWord(texts.DemeCount) + " --size " + ShellWord(texts.DemeSize) +
           " --initial-q " + ShellWord(initialQ) + " --generations " + ShellWord(texts.Generations) + " --seed " +
           std::to_string(seed) + (replicates ? " --replicates " + std::to_string(*replicates) : "");
}

}  // namespace kirvo
