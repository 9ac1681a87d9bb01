// Test helpers that read pixels: colours at a point, counts over an area,
// texts written in the window font, and what the screen shows of a form.
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QString>

#include "TApplication.h"
#include "TForm.h"

inline const QColor kBlack(Qt::black);
inline const QColor kWhite(Qt::white);
inline const QColor kRed(255, 0, 0);

// Whether pixel (x, y) lies in `image` and is opaque black.
inline bool IsBlack(const QImage& image, int x, int y) {
    return image.valid(x, y) && image.pixelColor(x, y) == kBlack;
}

// Whether pixel (x, y) lies in `image` and is opaque white.
inline bool IsWhite(const QImage& image, int x, int y) {
    return image.valid(x, y) && image.pixelColor(x, y) == kWhite;
}

// Whether pixel (x, y) lies in `image` and was never drawn (fully transparent).
inline bool IsBlank(const QImage& image, int x, int y) {
    return image.valid(x, y) && image.pixelColor(x, y).alpha() == 0;
}

// Pixels of `area` in `image` that are exactly `colour`.
inline int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += image.valid(x, y) && image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// Whether nothing at all has been drawn on the kept image.
inline bool NothingDrawn(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() != 0) {
                return false;
            }
        }
    }
    return true;
}

// `text` as the window font writes it, black on white, without antialiasing,
// in a cell as wide as the text and one 13-pixel line high.
inline QImage WrittenText(const QString& text) {
    const QFont font = kirvo::platform::TApplication::WindowFont();
    const QFontMetrics metrics(font);
    QImage cell(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_ARGB32_Premultiplied);
    cell.fill(kWhite);
    QPainter painter(&cell);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(kBlack);
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.end();
    return cell.convertToFormat(QImage::Format_ARGB32);
}

// Whether `image` holds `text` written opaque on white with its cell's top-left at `at`.
inline bool ShowsText(const QImage& image, QPoint at, const QString& text) {
    const QImage expected = WrittenText(text);
    const QImage seen = image.copy(QRect(at, expected.size())).convertToFormat(QImage::Format_ARGB32);
    return seen == expected;
}

// What the screen shows of the form, in client-area pixels.
inline QImage OnScreen(kirvo::platform::TForm& form) {
    const QPoint client = form.Client()->mapTo(&form, QPoint(0, 0));
    const QImage window = form.screen()->grabWindow(form.winId()).toImage();
    return window.copy(QRect(client, form.Client()->size())).convertToFormat(QImage::Format_RGB32);
}
