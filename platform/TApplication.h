// The application object and the program-wide look: title, font, colours,
// icon and the error box.
#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

#include <exception>

namespace kirvo::platform {

// The program's application object. Commands report their own errors (see
// TButton); its notify() is only the last resort for an error that escapes an
// event handler some other way: it is shown in the error box and the program
// stays idle.
class TApplication : public QApplication {
    Q_OBJECT
public:
    // What the program says, and exits 1 with, when it finds no display to open.
    static constexpr const char* kNoDisplayMessage =
        "Kirvo Simulation needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set or cannot be "
        "opened); `kirvo` runs without one.";

    // Sets up the window system; windows stay open until the main form closes.
    // Qt aborts the program here when it cannot open the display: call RequireDisplay first.
    TApplication(int& argc, char** argv);

    // Before the application object exists: throws std::runtime_error(kNoDisplayMessage)
    // when every window system Qt would try for these arguments and this environment
    // (-platform, QT_QPA_PLATFORM; X11 through -display or DISPLAY, Wayland through
    // WAYLAND_DISPLAY) cannot be opened. Other platforms (offscreen, vnc, ...) pass.
    static void RequireDisplay(int argc, char** argv);

    // Delivers an event; last resort: a std::exception escaping its handler is shown in the error box.
    bool notify(QObject* receiver, QEvent* event) override;

    // The program file's name without directory, cut at its first ".", every character after the first in lower case.
    static QString Title();
    // Title() as it comes out for the program file at programPath.
    static QString TitleFor(const QString& programPath);
    // Critical box with caption Title(), BoxText(message) and one OK button,
    // at most ErrorBoxTextWidth() wide; waits for OK.
    static void ShowErrorBox(const QString& message);
    // Clears the floating-point exception flags, then shows error's message in the error box.
    static void ShowException(const std::exception& error);
    // message as the error box shows it: with its full stop, a very long text
    // cut to its beginning and end around an ellipsis, and a break allowed
    // inside every long word so that the text wraps.
    static QString BoxText(const QString& message);
    // Widest the error box's text may be: 60 % of the screen's width, less on
    // screens wider than 1024 pixels, where Qt keeps the box narrower (logical pixels).
    static int ErrorBoxTextWidth();
    // Makes "MS Sans Serif" (Debian fonts-wine) available.
    static void RegisterWindowFont();
    // The window font for the primary screen: WindowFontAt(its device-pixel ratio).
    static QFont WindowFont();
    // At ratio 1, "MS Sans Serif" regular with a 13-pixel line, not antialiased;
    // elsewhere (its single bitmap strike cannot be scaled), or without it,
    // the scalable face of about the same widths (ScalableFace()).
    static QFont WindowFontAt(qreal devicePixelRatio);
    // Liberation Sans at 11 pixels, narrowed to 95 %: within a few per cent of
    // the bitmap font's widths (README), any size, antialiased.
    static QFont ScalableFace();
    // The 32 x 32 picture the windows carry.
    static QIcon ProgramIcon();
    // Background of the windows and their labels: the palette's button face; follows palette changes.
    static QColor ButtonFaceColor();
    // Colour of the windows' text: the palette's window text; follows palette changes.
    static QColor WindowTextColor();
    // Outline of the boxes and buttons: the window text mixed into the button
    // face just enough to stand out from it by kLeastOutlineContrast; follows palette changes.
    static QColor OutlineColor();
};

}  // namespace kirvo::platform
