#include "SimulationError.h"

#include <cstddef>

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

// The byte offset of the character `count` characters after the start
// (text's size when it has no more).
std::size_t AfterCharacters(const std::string& text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i) {
        if (BeginsCharacter(text[i]) && seen++ == count) break;
    }
    return i;
}

// The byte offset at which the last `count` characters begin (0 when text
// has no more).
std::size_t LastCharacters(const std::string& text, std::size_t count) {
    std::size_t i = text.size();
    for (std::size_t seen = 0; i > 0 && seen < count;) {
        if (BeginsCharacter(text[--i])) ++seen;
    }
    return i;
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
    std::string shown = WithFullStop(message);
    // Long messages are long texts pasted into a box: walk only their ends.
    const std::size_t headEnd = AfterCharacters(shown, kShownEnd);
    const std::size_t tailStart = LastCharacters(shown, kShownEnd);
    if (tailStart <= headEnd || AfterCharacters(shown, kLongestShownMessage) == shown.size()) return shown;
    return shown.replace(headEnd, tailStart - headEnd, kCutMark);
}

}  // namespace kirvo
