// Kirvo Simulation: the program start. Creates the main window and the help
// window, hidden, then runs the event loop until the main window is closed.
// Without a graphical display it says so on stderr and exits 1.
#include "KirvoVersion.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv) {
    // Without a display Qt would abort with advice to reinstall the program.
    try {
        kirvo::platform::TApplication::RequireDisplay(argc, argv);
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    kirvo::platform::TApplication application(argc, argv);
    // The taskbar and the menu know the program by its launcher, not by the program file's name.
    kirvo::platform::TApplication::setApplicationName(QString::fromLatin1(kirvo::kPackageName));
    kirvo::platform::TApplication::setDesktopFileName(QString::fromLatin1(kirvo::kAppId));
    kirvo::platform::TApplication::RegisterWindowFont();
    // The first window created is the main window: closing it ends the program.
    kirvo::TForm1 Form1;
    kirvo::TForm2 Form2;
    Form1.UseHelpWindow(Form2);
    Form1.ShowAndActivate();
    return application.exec();
}
