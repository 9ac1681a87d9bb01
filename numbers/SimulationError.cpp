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

// The escape of ASCII control c (0x00..0x1f, 0x7f).
std::string ControlEscape(unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
        case 0x00: return "\\0";
        case 0x07: return "\\a";
        case 0x08: return "\\b";
        case 0x09: return "\\t";
        case 0x0A: return "\\n";
        case 0x0B: return "\\v";
        case 0x0C: return "\\f";
        case 0x0D: return "\\r";
        case 0x1B: return "\\e";
        default: return {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    }
}

// The length 1..4 of the well-formed UTF-8 character at text[i]; 0 when
// the bytes there begin none.
std::size_t CharacterLength(const std::string& text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;   // no overlong forms
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    }
    if (length == 0 || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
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

std::string EscapedControls(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = CharacterLength(text, i);
        if (c < 0x20 || c == 0x7F) {
            shown += ControlEscape(c);
        } else if (length == 0) {
            shown += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080..U+009F: the C1 controls, CSI among them.
            const auto low = static_cast<unsigned char>(text[i + 1]);
            shown += {'\\', 'u', '0', '0', kHex[low >> 4], kHex[low & 15]};
        } else {
            shown.append(text, i, length);
        }
        i += length == 0 ? 1 : length;
    }
    return shown;
}

}  // namespace kirvo
