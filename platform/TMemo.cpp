#include "TMemo.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QTextCursor>
#include <QUrl>

#include "Contrast.h"
#include "SimulationError.h"
#include "TApplication.h"

namespace kirvo::platform {
namespace {

[[noreturn]] void Refuse(const QString& path, const QFile& file) {
    throw SimulationError(
        ("Cannot read the file '" + QFileInfo(path).fileName() + "': " + file.errorString() + ".").toStdString());
}

}  // namespace

TMemo::TMemo(QWidget* parent, const QRect& geometry, const QString& placeholder) : QPlainTextEdit(parent) {
    setFont(TApplication::WindowFont());
    setPlaceholderText(placeholder);
    // A form's Tab goes to the next control; a link never holds a tab.
    setTabChangesFocus(true);
    // Links are long: a line that wraps would read as two links.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setGeometry(geometry);
    ReadablePlaceholder();
}

QString TMemo::ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Refuse(path, file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) Refuse(path, file);
    return QString::fromUtf8(bytes);
}

void TMemo::LoadFile(const QString& path) {
    const QString text = ReadFile(path);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.insertText(text);
}

void TMemo::AppendFile(const QString& path) {
    const QString text = ReadFile(path);
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // The file's first link must not run on from the last line already there.
    const QString before = toPlainText();
    end.insertText(before.isEmpty() || before.endsWith('\n') ? text : '\n' + text);
    setTextCursor(end);
}

bool TMemo::event(QEvent* event) {
    const bool taken = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint) {
        // Styles outline boxes in a shade of the face, which a dark or
        // high-contrast palette leaves nearly invisible.
        QPainter painter(this);
        painter.setPen(QPen(TApplication::OutlineColor(), 1));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    return taken;
}

void TMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        ReadablePlaceholder();
    }
}

void TMemo::ReadablePlaceholder() {
    QPalette colours = palette();
    const QColor grey =
        LeastStandingOut(colours.color(QPalette::Base), colours.color(QPalette::Text), kLeastTextContrast);
    // Setting it changes the palette once more, to no effect.
    if (colours.color(QPalette::PlaceholderText) == grey) return;
    colours.setColor(QPalette::PlaceholderText, grey);
    setPalette(colours);
}

bool TMemo::HoldsFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return false;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return true;
    }
    return false;
}

void TMemo::dragEnterEvent(QDragEnterEvent* event) {
    if (HoldsFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void TMemo::dragMoveEvent(QDragMoveEvent* event) {
    if (HoldsFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void TMemo::dropEvent(QDropEvent* event) {
    if (!HoldsFiles(event->mimeData())) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        // Inside Qt's event handling, which is built without exception
        // support; the box waits until the drag has ended.
        try {
            AppendFile(url.toLocalFile());
        } catch (const std::exception& error) {
            QMetaObject::invokeMethod(
                this, [message = std::string(error.what())] { TApplication::ShowException(SimulationError(message)); },
                Qt::QueuedConnection);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

}  // namespace kirvo::platform
