// The help window: a fixed explanation of the program and a Close button.
#pragma once

#include "FormLayout.h"
#include "TButton.h"
#include "TForm.h"
#include "TLabel.h"

namespace kirvo {

// The help window Form2: eleven lines of fixed text and a Close button. It is
// not modal; closing it only hides it. Assistive technology reads the lines
// one by one, and the whole text as one document named by the window's title.
class TForm2 : public platform::TForm {
    Q_OBJECT
public:
    // Builds the window hidden at its designed place.
    TForm2();

    // The controls as the help window's layout table (drawing/WindowLayouts) places them.
    platform::TLabel* Label1 = nullptr;   // heading
    platform::TLabel* Label2 = nullptr;   // first paragraph, line 1
    platform::TLabel* Label3 = nullptr;   // first paragraph, line 2
    platform::TLabel* Label4 = nullptr;   // first paragraph, line 3
    platform::TLabel* Label5 = nullptr;   // second paragraph, line 1
    platform::TLabel* Label6 = nullptr;   // second paragraph, line 2
    platform::TLabel* Label7 = nullptr;   // single line on running and printing
    platform::TLabel* Label10 = nullptr;  // third paragraph, line 1
    platform::TLabel* Label11 = nullptr;  // third paragraph, line 2 (textbook figures)
    platform::TLabel* Label12 = nullptr;  // fourth paragraph, line 1
    platform::TLabel* Label13 = nullptr;  // fourth paragraph, line 2
    platform::TButton* Button1 = nullptr; // "Close"

    // Close: hides the window; its text, place and size stay.
    void Button1Click();
};

}  // namespace kirvo
