/*
 * Answers the layout's measuring calls from two fonts kept since construction; each call picks one
 * through FontOf and builds new QFontMetrics.
 */
#include "QtTextMeasure.h"

#include <QFontMetrics>
#include <QString>

namespace kirvo::platform {

QtTextMeasure::QtTextMeasure(const QFont& windowFont, const QFont& chartFont)
    : windowFont_(windowFont), chartFont_(chartFont) {}

int QtTextMeasure::Advance(drawing::Face face, std::string_view words) const {
    // The view need not end in a null, so its size is passed along.
    const QString text = QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
    return QFontMetrics(FontOf(face)).horizontalAdvance(text);
}

int QtTextMeasure::LineHeight(drawing::Face face) const { return QFontMetrics(FontOf(face)).height(); }

int QtTextMeasure::Ascent(drawing::Face face) const { return QFontMetrics(FontOf(face)).ascent(); }

const QFont& QtTextMeasure::FontOf(drawing::Face face) const {
    // A face other than Chart gets the window font.
    return face == drawing::Face::Chart ? chartFont_ : windowFont_;
}

}  // namespace kirvo::platform
