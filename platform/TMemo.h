// A text box of many lines.
#pragma once

#include <QPlainTextEdit>
#include <QRect>
#include <QString>

class QEvent;

namespace kirvo::platform {

// Lines of plain text, typed, pasted or dropped, in the window font, with a
// grey sentence while it is empty. Enter starts a new line and Tab moves
// the focus on, as in any form. A text file dropped on it (from a file
// manager) is added at its end, read as UTF-8, so that several students'
// files dropped one after another collect in it; other dropped text goes
// where it is dropped; a file that cannot be read is named in the error
// box once the drop is over. Its grey sentence and its outline stands out from the window in every
// palette. Assistive technology reads it as editable text, named by the
// window.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    // geometry: place and size in the parent, pixels; placeholder: what it says while empty.
    TMemo(QWidget* parent, const QRect& geometry, const QString& placeholder);

    // The text of the file at path, read as UTF-8 (bytes that are not become
    // U+FFFD). Throws SimulationError("Cannot read the file 'name': reason.").
    static QString ReadFile(const QString& path);
    // Replaces the text by the file's, as one step that Undo takes back; throws as ReadFile.
    void LoadFile(const QString& path);
    // Adds the file's text at the end, on a line of its own, as one step
    // that Undo takes back; throws as ReadFile.
    void AppendFile(const QString& path);

protected:
    // The frame, then an outline as TEdit draws it.
    bool event(QEvent* event) override;
    // A new palette: the placeholder's colour worked out again.
    void changeEvent(QEvent* event) override;
    // Files are taken as well as text.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    // Local files: their texts at the end; anything else as a text box takes it.
    void dropEvent(QDropEvent* event) override;

private:
    // Whether what is dragged holds a local file.
    static bool HoldsFiles(const QMimeData* data);
    // The placeholder in the palette's text mixed into its base just enough
    // to read (kLeastTextContrast): a palette that gives it no colour of its
    // own leaves it black, unreadable on a dark base.
    void ReadablePlaceholder();
};

}  // namespace kirvo::platform
