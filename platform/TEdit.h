// A single-line edit box.
#pragma once

#include <QLineEdit>
#include <QRect>
#include <QString>

namespace kirvo::platform {

// One line of editable text of any length, no filter. Entering the box with
// Tab selects its whole text; entering it with a mouse click does not.
// An edit that changes the length by more than kLongestUndoableEdit
// characters (a huge paste, or clearing it) cannot be undone: the undo
// history would keep about 30 bytes per character.
// While the box has the focus and holds more than kLongestBlinkingText
// characters its cursor stays lit instead of blinking: QLineEdit lays out and
// draws its whole text at every blink, about a third of a core for 1 MB.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    // Longest change of the text's length, in characters, that stays undoable.
    static constexpr qsizetype kLongestUndoableEdit = 4096;
    // Longest text, in characters, behind a blinking cursor.
    static constexpr qsizetype kLongestBlinkingText = 4096;

    // geometry: place and size in the parent, pixels; text: the initial text.
    TEdit(QWidget* parent, const QRect& geometry, const QString& text);
    // Gives the application its cursor flash time back if this box had stopped it.
    ~TEdit() override;
    TEdit(const TEdit&) = delete;
    TEdit& operator=(const TEdit&) = delete;

protected:
    // The style's box, then an outline that stands out from the window in
    // every palette: the highlight colour while the box has the focus and that
    // stands out as well, the window text mixed into the face otherwise.
    void paintEvent(QPaintEvent* event) override;
    // Qt's focus handling, then the cursor's blinking for the text's length.
    void focusInEvent(QFocusEvent* event) override;
    // Qt's focus handling, then the application's cursor flash time given back.
    void focusOutEvent(QFocusEvent* event) override;

private:
    // After a change of more than kLongestUndoableEdit characters, forgets the undo history.
    void BoundUndoHistory(const QString& text);
    // Drops the undo history, keeping text, cursor and selection.
    void ForgetUndoHistory();
    // Stops the cursor's blinking while the box has the focus and a text longer
    // than kLongestBlinkingText; otherwise lets it blink as the application says.
    void UpdateBlinking();

    qsizetype length_ = 0;  // the text's length after the last change, characters
    // The application's cursor flash time (ms) to give back, while this box
    // keeps it at 0 (no blinking); -1 otherwise.
    int heldFlashTime_ = -1;
};

}  // namespace kirvo::platform
