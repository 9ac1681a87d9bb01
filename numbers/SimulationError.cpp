#include "SimulationError.h"

#include <cstddef>
#include <vector>

namespace kirvo {
namespace {

// A message longer than this many characters is cut in its middle...
constexpr std::size_t kLongestShownMessage = 600;
// ...to this many characters at its beginning and as many at its end.
constexpr std::size_t kShownEnd = 250;
// What stands for the characters cut out.
constexpr const char* kCutMark = " \u2026 ";

// Whether byte c begins a character (is not a UTF-8 continuation byte).
bool BeginsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The byte offsets at which the message's characters begin.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (BeginsCharacter(text[i])) starts.push_back(i);
    }
    return starts;
}

}  // namespace

std::string WithFullStop(const std::string& message) {
    // Compare as unsigned bytes so that UTF-8 letters also earn the stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

std::string ShownMessage(const std::string& message) {
    const std::string stopped = WithFullStop(message);
    const std::vector<std::size_t> starts = CharacterStarts(stopped);
    if (starts.size() <= kLongestShownMessage) return stopped;
    const std::size_t headEnd = starts[kShownEnd];
    const std::size_t tailStart = starts[starts.size() - kShownEnd];
    return stopped.substr(0, headEnd) + kCutMark + stopped.substr(tailStart);
}

}  // namespace kirvo
