/*
 * Writes a run's four texts and seed as a URL fragment and reads such a fragment back. Both
 * directions go through the key table of TextKeys, so a key added there is written and read alike;
 * the seed is handled apart because it is a number. Reading splits at "&" and "=" first and
 * decodes afterwards, so an encoded separator inside a value cannot split it.
 */
#include "RunLink.h"

#include <array>
#include <utility>

#include "KirvoOptions.h"

namespace kirvo::cli {
namespace {

// Whether byte c is written as it is: URL's unreserved characters.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Works byte by byte: "0,5" becomes "0%2C5", and a UTF-8 character of several bytes gets one
// escape for each.
std::string PercentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (Unreserved(c)) {
            encoded += byte;
        } else {
            // The high four bits pick the first digit, the low four the second. With a signed char
            // the index could be negative.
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

std::string PercentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a "%" with two hexadecimal digits after it is an escape; otherwise it stays as it
        // is, so "5%" reads as "5%".
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            // A bare "+" reads as a space. PercentEncoded writes a real plus as "%2B", so texts
            // survive the round trip.
            decoded += text[i] == '+' ? ' ' : text[i];
        }
    }
    return decoded;
}

// The fragment's keys that name texts, each with its text's place.
std::array<std::pair<const char*, std::string ParameterTexts::*>, 4> TextKeys() {
    return {{{"demes", &ParameterTexts::DemeCount},
             {"size", &ParameterTexts::DemeSize},
             {"initial-q", &ParameterTexts::InitialQ},
             {"generations", &ParameterTexts::Generations}}};
}

// Takes one "key=value" of the fragment into run.
void ReadPair(const std::string& pair, LinkedRun& run) {
    const std::size_t eq = pair.find('=');
    // Without "=" the whole pair is the key, and its value is empty.
    const std::string key = PercentDecoded(pair.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : PercentDecoded(pair.substr(eq + 1));
    if (key == "seed") {
        // kirvo's own reading of --seed, with its message for a bad one.
        run.Seed = ParseOptions({"--seed", value}).Seed;
        return;
    }
    for (const auto& [name, text] : TextKeys()) {
        // Unknown keys change nothing, and a repeated key keeps its last value.
        if (key == name) run.Texts.*text = value;
    }
}

}  // namespace

// Gives, for example, "#demes=10&size=20&initial-q=0.5&generations=100&seed=7".
std::string LinkFragment(const ParameterTexts& texts, std::uint64_t seed) {
    std::string fragment = "#";
    for (const auto& [name, text] : TextKeys()) {
        fragment.append(name).append("=").append(PercentEncoded(texts.*text)).append("&");
    }
    return fragment.append("seed=").append(std::to_string(seed));
}

// Starts from the texts in boxes, so a key the fragment lacks keeps its box's text; a missing seed
// stays empty.
LinkedRun ReadLinkFragment(const std::string& fragment, const ParameterTexts& boxes) {
    LinkedRun run{boxes, std::nullopt};
    std::size_t start = fragment.rfind('#', 0) == 0 ? 1 : 0;
    while (start <= fragment.size()) {
        std::size_t end = fragment.find('&', start);
        if (end == std::string::npos) end = fragment.size();
        // Skips the empty pieces that "&&" or a final "&" leave.
        if (end > start) ReadPair(fragment.substr(start, end - start), run);
        // After the last piece start is size + 1, which ends the loop.
        start = end + 1;
    }
    return run;
}

}  // namespace kirvo::cli
