// Kirvo Simulation: the program start. Creates the main window and the help
// window, hidden, then runs the event loop until the main window is closed.
#include "KirvoVersion.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

int main(int argc, char** argv) {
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
