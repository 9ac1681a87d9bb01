// The drawing layout's text widths as Qt measures them, from the fonts the
// windows write with.
#pragma once

#include <QFont>

#include "TextMeasure.h"

namespace kirvo::platform {

// TextMeasure through QFontMetrics: Face::Window in windowFont, Face::Chart in chartFont.
class QtTextMeasure : public drawing::TextMeasure {
public:
    // The fonts standing behind the two faces.
    QtTextMeasure(const QFont& windowFont, const QFont& chartFont);

    // QFontMetrics::horizontalAdvance of the words (Qt shapes them: kerning included).
    int Advance(drawing::Face face, std::string_view words) const override;
    // QFontMetrics::height of the face's font.
    int LineHeight(drawing::Face face) const override;
    // QFontMetrics::ascent of the face's font.
    int Ascent(drawing::Face face) const override;

    // The font standing behind face.
    const QFont& FontOf(drawing::Face face) const;

private:
    QFont windowFont_;  // behind Face::Window
    QFont chartFont_;   // behind Face::Chart
};

}  // namespace kirvo::platform
