// The save dialog of the windows' pictures: a PNG, SVG or PDF file, and for
// the main window the part of it to show.
#pragma once

#include <QString>

#include "PictureWriter.h"

class QWidget;

namespace kirvo {

namespace platform {
class TImage;
}

class PictureDialog {
public:
    // The answer of the dialog.
    struct Choice {
        QString Path;                                        // the file named; empty: cancelled
        QString Filter;                                      // the file kind chosen
        PictureWriter::Part Part = PictureWriter::Part::Window;  // what the picture shows
    };

    // Asks for the picture's file and its kind, and with parts also for the
    // part of the main window to show (the whole window, the plot box or the
    // chart), in Qt's own dialog over parent. Icons and types come from the
    // names alone: guessing a listed file's type from its content would hang
    // the program on files like /proc/kmsg, whose reads block.
    static Choice Ask(QWidget& parent, bool parts);

    // The file choice names: a name without a suffix takes the chosen kind's;
    // throws SimulationError for a name with any other suffix than .png, .svg
    // or .pdf, rather than saving "pic.jpg.png".
    static QString FilePath(const Choice& choice);

    // Save Picture As… of a window's picture: asks over parent and writes
    // image's picture, titled by parent's caption, to the file named;
    // nothing when cancelled; throws SimulationError as FilePath and
    // PictureWriter::Write do.
    static void SaveImage(QWidget& parent, platform::TImage& image);

    // Qt's file dialog writes its history and last folder into QtProject.conf
    // in the user's configuration folder when it closes. The program keeps no
    // files or settings, so Qt's settings go to a folder of the program's
    // own, removed at exit: within a session the dialog still opens where it
    // was left. Called before every file dialog the windows open.
    static void KeepHistoryInSession();
};

}  // namespace kirvo
