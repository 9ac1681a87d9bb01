// A colour as the drawing operations carry it: red, green and blue, opaque.
#pragma once

#include <cstdint>

namespace kirvo::drawing {

// An opaque colour, 8 bits a channel.
struct Rgb {
    std::uint8_t Red = 0;    // 0..255
    std::uint8_t Green = 0;  // 0..255
    std::uint8_t Blue = 0;   // 0..255

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};        // pen and text of the plot and the chart
inline constexpr Rgb kWhite{255, 255, 255};  // the plot box, the chart's bevel light
inline constexpr Rgb kRed{255, 0, 0};        // the distribution's bars

}  // namespace kirvo::drawing
