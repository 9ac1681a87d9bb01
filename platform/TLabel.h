// A one-line text label.
#pragma once

#include <QString>
#include <QWidget>

namespace kirvo::platform {

// One line of left-aligned text, opaque in the window colour, in the window
// font and text colour; as wide as its text and 13 pixels high. Labels lie
// above earlier labels and below every other control of their parent.
// Assistive technology reads a label as static text named by its caption.
class TLabel : public QWidget {
    Q_OBJECT
public:
    // Places the label's top-left corner at (left, top) of parent, pixels.
    TLabel(QWidget* parent, int left, int top, const QString& caption);
    // The text shown.
    const QString& Caption() const;
    // Unchanged text: nothing. Otherwise stores it, fits the width (left edge fixed) and marks the label for repainting.
    void SetCaption(const QString& text);

protected:
    // Button face over the whole label, then the caption in the text colour.
    void paintEvent(QPaintEvent* event) override;

private:
    // Width of the caption (of one blank when empty), height 13; left edge fixed.
    void FitToCaption();
    // Places the label above earlier labels and below the parent's other controls.
    void StackBelowControls();

    QString caption_;  // the text shown
};

}  // namespace kirvo::platform
