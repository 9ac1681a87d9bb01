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
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    // Longest change of the text's length, in characters, that stays undoable.
    static constexpr qsizetype kLongestUndoableEdit = 4096;

    // geometry: place and size in the parent, pixels; text: the initial text.
    TEdit(QWidget* parent, const QRect& geometry, const QString& text);

private:
    // After a change of more than kLongestUndoableEdit characters, forgets the undo history.
    void BoundUndoHistory(const QString& text);
    // Drops the undo history, keeping text, cursor and selection.
    void ForgetUndoHistory();

    qsizetype length_ = 0;  // the text's length after the last change, characters
};

}  // namespace kirvo::platform
