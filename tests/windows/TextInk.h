// Test helpers that read text off real pixels: where a text's ink lies and
// how well it stands out from what is behind it.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

// Relative luminance of colour (sRGB, 0 black to 1 white).
inline double Luminance(QRgb colour) {
    auto channel = [](int level) {
        const double c = level / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

// Contrast ratio of two colours, 1 (none) to 21 (black on white).
inline double ContrastRatio(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The most frequent colour of area in image: what a text stands on.
inline QRgb Background(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.valid(x, y)) ++counts[image.pixel(x, y) | 0xff000000u];
        }
    }
    QRgb most = 0;
    int highest = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > highest) {
            highest = it.value();
            most = it.key();
        }
    }
    return most;
}

// The colour of area that stands out most from its background, and by how much.
struct Ink {
    QRgb Colour = 0;       // the text's strongest pixel
    QRgb Behind = 0;       // the area's background
    double Contrast = 1;   // their contrast ratio
};

inline Ink StrongestInk(const QImage& image, const QRect& area) {
    Ink ink;
    ink.Behind = Background(image, area);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!image.valid(x, y)) continue;
            const double contrast = ContrastRatio(image.pixel(x, y), ink.Behind);
            if (contrast > ink.Contrast) {
                ink.Contrast = contrast;
                ink.Colour = image.pixel(x, y);
            }
        }
    }
    return ink;
}

// Bounding box of the pixels of area that differ clearly from its background
// (contrast above 1.5): the ink of the text in it. Empty when there is none.
inline QRect InkBox(const QImage& image, const QRect& area) {
    const QRgb behind = Background(image, area);
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.valid(x, y) && ContrastRatio(image.pixel(x, y), behind) > 1.5) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
