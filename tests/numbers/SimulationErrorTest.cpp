// The message every error box shows: its full stop, and a long one cut in
// its middle so that the reason at its end stays in sight.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "SimulationError.h"

namespace kirvo {
namespace {

// text repeated count times.
std::string Times(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

// The parts one after the other.
std::string Joined(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const std::string& part : parts) joined += part;
    return joined;
}

TEST(ShownMessageTest, LongMessagesKeepTheirEnds) {
    const std::string reason = "' is not a valid integer value";
    const struct {
        std::string Message;
        std::string Shown;
    } cases[] = {
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"ends in a stop.", "ends in a stop."},
        // 600 characters with the stop: whole.
        {Times("x", 599), Times("x", 599) + "."},
        // 601: the first 250 and the last 250, the stop among them.
        {Times("x", 600), Joined({Times("x", 250), " \u2026 ", Times("x", 249), "."})},
        {Joined({"'", Times("y", 5000), reason}),
         Joined({"'", Times("y", 249), " \u2026 ", Times("y", 250 - static_cast<int>(reason.size()) - 1), reason, "."})},
        // Characters of two and four bytes are counted once and never split.
        {Times("\u00e9", 700), Joined({Times("\u00e9", 250), " \u2026 ", Times("\u00e9", 249), "."})},
        {Joined({"'", Times("\U0001F600", 700), "'"}),
         Joined({"'", Times("\U0001F600", 249), " \u2026 ", Times("\U0001F600", 249), "'"})},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownMessage(c.Message), c.Shown) << c.Message.substr(0, 40);
}

// Control characters shown, printable text as typed.
TEST(EscapedControlsTest, ControlsAreWrittenOut) {
    const struct {
        std::string Text;
        std::string Shown;
    } cases[] = {
        {"plain 0.5 text", "plain 0.5 text"},
        {"\x1b]0;PWNED\a\x1b[2J", "\\e]0;PWNED\\a\\e[2J"},
        {std::string("a\0b", 3), "a\\0b"},
        {"\b\t\n\v\f\r\x01\x1f\x7f", "\\b\\t\\n\\v\\f\\r\\x01\\x1f\\x7f"},
        // C1 controls, CSI among them, as code points; a lone byte that is not UTF-8 as itself.
        {"\xc2\x80\xc2\x9b" "1m\xc2\xa0", "\\u0080\\u009b1m\xc2\xa0"},
        {"\x9b" "1m\xff\xc3", "\\x9b1m\\xff\\xc3"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        // Right-to-left marks and other printable characters stay as typed.
        {"\u200f\u05d0\u00e9\U0001F600\\", "\u200f\u05d0\u00e9\U0001F600\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapedControls(c.Text), c.Shown) << c.Shown;
}

}  // namespace
}  // namespace kirvo
