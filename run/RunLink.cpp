#include "RunLink.h"

#include <array>
#include <utility>

#include "NumberTexts.h"
#include "SimulationError.h"
#include "WholeNumber.h"

namespace kirvo {
namespace {

// Whether byte c is written as it is: URL's unreserved characters.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string PercentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (Unreserved(c)) {
            encoded += byte;
        } else {
            encoded += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    return encoded;
}

// The value 0..15 of hexadecimal digit c; -1 for another character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// U+FFFD in UTF-8: what stands for bytes no box can hold.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The length 2..4 of the UTF-8 sequence that lead byte c begins, 0 when c
// begins none, with the range its second byte must fall in.
struct SequenceStart {
    int Length = 0;
    unsigned char Low = 0x80;   // smallest second byte
    unsigned char High = 0xBF;  // largest second byte
};

SequenceStart StartOf(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return {2};
    if (c == 0xE0) return {3, 0xA0, 0xBF};
    if (c == 0xED) return {3, 0x80, 0x9F};  // no surrogates
    if (c >= 0xE1 && c <= 0xEF) return {3};
    if (c == 0xF0) return {4, 0x90, 0xBF};
    if (c == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    if (c >= 0xF1 && c <= 0xF3) return {4};
    return {};
}

// bytes as UTF-8 a box can hold: each maximal ill-formed part, and each NUL,
// replaced by U+FFFD (as browsers decode a query).
std::string WellFormed(const std::string& bytes) {
    std::string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c != 0 && c < 0x80) {
            text += bytes[i++];
            continue;
        }
        const SequenceStart start = StartOf(c);
        std::size_t n = 1;  // bytes of a well-formed prefix
        while (start.Length > 0 && n < static_cast<std::size_t>(start.Length) && i + n < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + n]);
            const bool fits = n == 1 ? next >= start.Low && next <= start.High : next >= 0x80 && next <= 0xBF;
            if (!fits) break;
            ++n;
        }
        if (start.Length > 0 && n == static_cast<std::size_t>(start.Length)) {
            text.append(bytes, i, n);
        } else {
            text += kReplacement;
        }
        i += n;
    }
    return text;
}

std::string PercentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i] == '+' ? ' ' : text[i];
        }
    }
    return WellFormed(decoded);
}

// The fragment's keys that name texts, each with its text's place.
std::array<std::pair<const char*, std::string ParameterTexts::*>, 4> TextKeys() {
    return {{{"demes", &ParameterTexts::DemeCount},
             {"size", &ParameterTexts::DemeSize},
             {"initial-q", &ParameterTexts::InitialQ},
             {"generations", &ParameterTexts::Generations}}};
}

// Whether text is a number Initial Q's box reads with separator and holds it.
bool IsDecimalWith(const std::string& text, const std::string& separator) {
    if (separator.empty() || text.find(separator) == std::string::npos) return false;
    try {
        TextToReal(text, separator);
        return true;
    } catch (const SimulationError&) {
        return false;
    }
}

// text with its separator `from` replaced by `to` (a number holds one).
std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return std::string(text).replace(at, from.size(), to);
}

// What the fragment's pairs gave so far.
struct PairsRead {
    LinkedRun Run;                    // texts read over the boxes'
    std::optional<std::string> Seed;  // the last seed's text
    std::optional<std::string> Replicates;  // the last replicates' text
    bool InitialQ = false;            // whether Initial Q came from the link
    unsigned Named = 0;               // bit i set when the i-th text key came
};

// Takes one "key=value" of the fragment into read.
void ReadPair(const std::string& pair, PairsRead& read) {
    const std::size_t eq = pair.find('=');
    const std::string key = PercentDecoded(pair.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : PercentDecoded(pair.substr(eq + 1));
    if (key == "seed") {
        read.Seed = value;
        return;
    }
    if (key == "replicates") {
        read.Replicates = value;
        return;
    }
    unsigned bit = 1;
    for (const auto& [name, text] : TextKeys()) {
        if (key == name) {
            read.Run.Texts.*text = value;
            read.Named |= bit;
        }
        bit <<= 1;
    }
    if (key == "initial-q") read.InitialQ = true;
}

}  // namespace

std::string LinkDecimal(const std::string& text, const std::string& separator) {
    return separator != "." && IsDecimalWith(text, separator) ? Replaced(text, separator, ".") : text;
}

std::string WindowDecimal(const std::string& text, const std::string& separator) {
    for (const char* written : {".", ","}) {
        if (IsDecimalWith(text, written)) return Replaced(text, written, separator);
    }
    return text;
}

std::string SetupFragment(const ParameterTexts& texts, const std::string& separator) {
    ParameterTexts linked = texts;
    linked.InitialQ = LinkDecimal(texts.InitialQ, separator);
    std::string fragment = "#";
    for (const auto& [name, text] : TextKeys()) {
        if (fragment.size() > 1) fragment.append("&");
        fragment.append(name).append("=").append(PercentEncoded(linked.*text));
    }
    return fragment;
}

std::string LinkFragment(const ParameterTexts& texts, std::uint64_t seed, const std::string& separator,
                         std::optional<std::uint32_t> replicates) {
    std::string fragment = SetupFragment(texts, separator);
    fragment.append("&seed=").append(std::to_string(seed));
    if (replicates) fragment.append("&replicates=").append(std::to_string(*replicates));
    return fragment;
}

LinkedRun ReadLinkFragment(const std::string& fragment, const ParameterTexts& boxes, const std::string& separator) {
    PairsRead read{{boxes, std::nullopt, std::nullopt, false}, std::nullopt, std::nullopt};
    std::size_t start = fragment.rfind('#', 0) == 0 ? 1 : 0;
    while (start <= fragment.size()) {
        std::size_t end = fragment.find('&', start);
        if (end == std::string::npos) end = fragment.size();
        if (end > start) ReadPair(fragment.substr(start, end - start), read);
        start = end + 1;
    }
    LinkedRun& run = read.Run;
    run.AllTexts = read.Named == 0xF;
    if (read.InitialQ) run.Texts.InitialQ = WindowDecimal(run.Texts.InitialQ, separator);
    // kirvo's own reading of --seed, with its message for a bad one; only the
    // last seed counts, so an earlier bad one is no error.
    if (read.Seed) run.Seed = ReadSeed(*read.Seed);
    if (read.Replicates) run.Replicates = ReadCount("--replicates", *read.Replicates, kMaxReplicates);
    return run;
}

}  // namespace kirvo
