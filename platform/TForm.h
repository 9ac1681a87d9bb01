// A top-level window built from a stored layout.
#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

#include "FormLayout.h"
#include "TCanvas.h"

class QScrollArea;

namespace kirvo::platform {

class TClientArea;

// A window with a scrolling client area for its controls and a kept canvas
// under them. The first form created is the main form: closing it ends the
// event loop; closing any other form only hides it.
class TForm : public QWidget {
    Q_OBJECT
public:
    // Builds the window hidden, at layout's place and outer size.
    explicit TForm(const FormLayout& layout);
    ~TForm() override;

    // Parent for controls, in client-area coordinates; scrolls while smaller than the extent.
    QWidget* Client();
    // The same client area, for what assistive technology reads of its drawing.
    TClientArea& ClientArea();
    // The window surface: a kept image painted under the controls.
    TCanvas& Canvas();
    // Tab order of the controls that take focus; the first gets the focus on activation.
    void SetTabOrder(const std::vector<QWidget*>& stops);
    // Shows the form where it was last hidden (first time: its designed place), raises and activates it.
    void ShowAndActivate();
    // true for the main form: the first form created while no main form exists.
    bool IsMainForm() const;
    // From now on Escape closes the form, wherever its focus is.
    void CloseOnEscape();

protected:
    // Main form: ends the event loop; any other form: only hidden.
    void closeEvent(QCloseEvent* event) override;
    // Remembers place and size for the next ShowAndActivate.
    void hideEvent(QHideEvent* event) override;
    // Keeps the scroll area filling the form.
    void resizeEvent(QResizeEvent* event) override;
    // A new application palette (a theme change): takes its button face and window text again.
    void changeEvent(QEvent* event) override;

private:
    // Button face behind everything the form does not paint itself; text in the
    // window-text colour; both from the application palette.
    void UseButtonFaceBackground();
    // Creates the scroll area and the client area of at least extent (pixels).
    void BuildClientArea(QSize extent);
    // Puts the frame's top-left at the layout's place and sizes the client so the outer size fits.
    void PlaceOuter(const FormLayout& layout);

    inline static TForm* mainForm_ = nullptr;  // the main form while it exists
    QScrollArea* scroller_ = nullptr;   // fills the form; scrolls the client area
    TClientArea* client_ = nullptr;     // the controls' parent and the canvas's surface
    QWidget* firstStop_ = nullptr;      // control focused on activation, or none
    QRect lastPlace_;                   // position (frame included) and client size when last hidden; invalid before
};

}  // namespace kirvo::platform
