// The stored layout a window is built from.
#pragma once

#include <QSize>
#include <QString>

#include "WindowLayouts.h"

namespace kirvo::platform {

// Caption, place and size of a window as designed (96 pixels per inch).
struct FormLayout {
    QString Caption;     // window caption, exact text
    int Left = 0;        // outer left edge on the screen, pixels from the screen's left
    int Top = 0;         // outer top edge on the screen, pixels from the screen's top
    int Width = 0;       // outer width, frame included, pixels
    int Height = 0;      // outer height, frame and caption bar included, pixels
    QSize ClientExtent;  // extent the controls need; scroll bars appear while the client area is smaller
};

// The window part of a designed window's layout table.
inline FormLayout FormLayoutOf(const drawing::WindowLayout& window) {
    return {QString::fromUtf8(window.Caption.data(), static_cast<qsizetype>(window.Caption.size())),
            window.Left, window.Top, window.Width, window.Height, QSize(window.ClientWidth, window.ClientHeight)};
}

}  // namespace kirvo::platform
