// A push button.
#pragma once

#include <QPushButton>
#include <QRect>
#include <QString>

#include <functional>

namespace kirvo::platform {

// A push button that is never a default button: Enter, Return or Space on the
// focused button clicks it, Escape does nothing.
class TButton : public QPushButton {
    Q_OBJECT
public:
    // geometry: place and size in the parent, pixels; caption: the exact text (no access key).
    TButton(QWidget* parent, const QRect& geometry, const QString& caption);
    // The command run on each click; an error it raises is shown in the error box and ends only this command.
    void SetOnClick(std::function<void()> handler);

protected:
    // Enter and Return click the focused button; other keys as a push button takes them.
    void keyPressEvent(QKeyEvent* event) override;
    // The style's button with an outline that stands out from the window in
    // every palette, and while it is its window's focus widget the classic
    // focus mark over it, whatever the style shows and however the focus came.
    // A disabled button's text is dimmed toward the face where the palette
    // gives it no colour of its own.
    void paintEvent(QPaintEvent* event) override;

private:
    // The style's button, its text dimmed while disabled (see paintEvent).
    void PaintButton();
    // Runs the click command; its error goes to the error box, not through Qt.
    void RunOnClick();
    // A frame in the window-text colour round the button and a dotted
    // rectangle in the button-text colour inside it.
    void PaintFocusMark();

    std::function<void()> onClick_;  // command of a click; empty: none
};

}  // namespace kirvo::platform
