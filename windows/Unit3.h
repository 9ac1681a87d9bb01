// The "Compare with Theory" window: the main window's run beside drift theory.
#pragma once

#include <QString>

#include <string>

#include "TButton.h"
#include "TForm.h"
#include "TImage.h"
#include "TheoryTrack.h"

namespace kirvo {

// Form3: the picture of the run shown in the main window set against what
// drift theory expects (TheoryDrawing), with Copy Picture, Save Picture As…
// and Close. It is not modal; closing it (Close, Escape, the close box) only
// hides it. Assistive technology reads the picture's TheoryDescription.
class TForm3 : public platform::TForm {
    Q_OBJECT
public:
    // What the window says before the main window's first run.
    static constexpr const char* kNoRun = "No run yet.";

    // Builds the window hidden at its designed place, showing kNoRun.
    TForm3();

    // Shows figures of a run whose reals are written with separator, and
    // paints them at once (a run keeps the event loop waiting).
    void ShowFigures(const TheoryFigures& figures, const std::string& separator);
    // Shows kNoRun.
    void ShowNoRun();

    // Copy Picture: the picture's pixels to the clipboard.
    void Button1Click();
    // Save Picture As…: the picture as a PNG, SVG or PDF file.
    void Button2Click();
    // Close: hides the window.
    void Button3Click();

    platform::TImage* Image1 = nullptr;    // the run beside theory
    platform::TButton* Button1 = nullptr;  // "Copy Picture"
    platform::TButton* Button2 = nullptr;  // "Save Picture As…"
    platform::TButton* Button3 = nullptr;  // "Close"

signals:
    // A new picture is shown, described by description.
    void PictureShown(const QString& description);

private:
    // Shows what make draws, described by description, painted at once.
    void Show(platform::TImage::Maker make, const QString& description);
};

}  // namespace kirvo
