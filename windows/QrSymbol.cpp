#include "QrSymbol.h"

#include <qrencode.h>

#include <memory>

#include "SimulationError.h"

namespace kirvo {

QrSymbol::QrSymbol(const std::string& text) {
    // QRcode_encodeData, not the string functions: a link of any bytes, NUL too, is encoded whole.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (code == nullptr) {
        throw SimulationError("The link is too long for a QR code (" + std::to_string(text.size()) + " bytes).");
    }
    size_ = code->width;
    const auto modules = static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_);
    dark_.resize(modules);
    // Bit 0 of each of the library's bytes is the module's colour; the others say what part of the symbol it is.
    for (std::size_t i = 0; i < modules; ++i) dark_[i] = static_cast<std::uint8_t>(code->data[i] & 1u);
}

}  // namespace kirvo
