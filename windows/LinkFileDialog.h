// The open dialog of a file of run links.
#pragma once

#include <QString>

class QWidget;

namespace kirvo {

class LinkFileDialog {
public:
    // Asks for a text file of links in Qt's own dialog over parent; the path
    // chosen, empty when cancelled. As the picture dialog: icons from the
    // names alone, its history kept for the session only.
    static QString Ask(QWidget& parent);
};

}  // namespace kirvo
