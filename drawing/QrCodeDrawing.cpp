#include "QrCodeDrawing.h"

#include <stdexcept>
#include <string>

#include "Rgb.h"

namespace kirvo::drawing {
namespace {

constexpr int kSmallestSymbol = 21;   // version 1, modules a side
constexpr int kLargestSymbol = 177;   // version 40

// Whether address is one that another device can open: an http or https
// one, in any case of its scheme.
bool WebAddress(const std::string& address) {
    std::string scheme = address.substr(0, address.find(':'));
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return address.find(':') != std::string::npos && (scheme == "http" || scheme == "https");
}

}  // namespace

Drawing QrCodeDrawing(const std::vector<std::uint8_t>& dark, int size, int side) {
    if (size < kSmallestSymbol || size > kLargestSymbol ||
        dark.size() != static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) {
        throw std::invalid_argument("A QR symbol of " + std::to_string(size) + " modules a side needs " +
                                    "that many rows of that many modules");
    }
    const int modules = size + 2 * kQrQuietModules;
    // Whole pixels per module keep every module the same on a projector.
    const int pitch = side / modules;
    if (pitch < 1) throw std::invalid_argument("The link is too long for a QR code this small");
    const int origin = (side - pitch * size) / 2;
    Drawing drawing;
    drawing.emplace_back(FillRect{{0, 0, side, side}, kWhite});
    for (int row = 0; row < size; ++row) {
        // A run of dark modules along a row is one rectangle.
        for (int column = 0; column < size;) {
            const auto at = [&](int c) { return dark[static_cast<std::size_t>(row * size + c)] != 0; };
            if (!at(column)) {
                ++column;
                continue;
            }
            int end = column;
            while (end < size && at(end)) ++end;
            drawing.emplace_back(FillRect{{origin + column * pitch, origin + row * pitch, (end - column) * pitch, pitch},
                                       kBlack});
            column = end;
        }
    }
    return drawing;
}

std::array<std::string, 2> CodeAddressNote(const std::string& address, CodeNoteFor front) {
    if (WebAddress(address)) return {"", ""};
    if (front == CodeNoteFor::Desktop) {
        return {"Other devices cannot open this address: it is not a web one.",
                "Set KIRVO_WEB_ADDRESS to the class's copy of the page."};
    }
    return {"Other devices cannot open this address: it is not a web one.",
            "Open the page from its web address to share its settings."};
}

}  // namespace kirvo::drawing
