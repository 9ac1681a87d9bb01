// The "Code for These Settings" window: a QR code of the class's setup link.
#pragma once

#include <QString>

#include <string>

#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"

namespace kirvo {

class TForm1;

// Form6: the link to the page with the main window's four texts in its
// boxes and no seed (SetupFragment), as a QR code large and crisp enough
// for a projector (Image1), as text to select or copy (Edit1, read only),
// and, when the page's address is not one other devices can open (a
// file:// page), two lines that say so and how to set one (Label1,
// Label2); Copy Link and Close. The page's address is WebAddress(). It is
// not modal; closing it (Close, Escape, the close box) only hides it.
class TForm6 : public platform::TForm {
    Q_OBJECT
public:
    // Side of the code's square, pixels: the picture's.
    static constexpr int kCodeSide = 400;
    // What assistive technology reads of the code, before the link.
    static constexpr const char* kCodeDescription = "QR code of the link ";
    // What assistive technology calls the link's box.
    static constexpr const char* kLinkName = "Link to these settings";

    // Builds the window hidden at its designed place, empty until ShowSettings;
    // main: the window whose boxes it links to.
    explicit TForm6(const TForm1& main);

    // Takes the main window's box texts as they are now: the link, its code
    // and the note. Throws SimulationError, changing nothing, for a link too
    // long for a QR code (a box text of thousands of characters).
    void ShowSettings();
    // The link shown: the page's address and the setup fragment.
    const std::string& Link() const { return link_; }

    // Copy Link: the link to the clipboard.
    void Button1Click();
    // Close: hides the window.
    void Button2Click();

    platform::TImage* Image1 = nullptr;    // the link's QR code
    platform::TEdit* Edit1 = nullptr;      // the link, read only
    platform::TLabel* Label1 = nullptr;    // the note's first line; empty for an http(s) address
    platform::TLabel* Label2 = nullptr;    // the note's second line
    platform::TButton* Button1 = nullptr;  // "Copy Link"
    platform::TButton* Button2 = nullptr;  // "Close"

private:
    const TForm1& main_;  // whose box texts the link carries
    std::string link_;    // the link shown
};

}  // namespace kirvo
