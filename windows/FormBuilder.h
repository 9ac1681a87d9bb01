// Builds a window's controls from its layout table (drawing/WindowLayouts).
#pragma once

#include <QString>
#include <QWidget>

#include <map>
#include <string_view>

#include "TButton.h"
#include "TChart.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TProgressBar.h"
#include "TTable.h"
#include "WindowLayouts.h"

namespace kirvo {

// Creates every control of a layout on a form's client area, in the table's
// order, each named and placed as designed; then hands them out by name.
class FormBuilder {
public:
    // Creates the controls of layout on form (the form owns them).
    FormBuilder(platform::TForm& form, const drawing::WindowLayout& layout);

    // The label named name; throws std::out_of_range("No control <name>") for none of that kind.
    platform::TLabel* Label(std::string_view name) const;
    // The button named name; throws as Label does.
    platform::TButton* Button(std::string_view name) const;
    // The edit box named name; throws as Label does.
    platform::TEdit* Edit(std::string_view name) const;
    // The chart named name; throws as Label does.
    platform::TChart* Chart(std::string_view name) const;
    // The picture named name; throws as Label does.
    platform::TImage* Image(std::string_view name) const;
    // The progress bar named name; throws as Label does.
    platform::TProgressBar* Progress(std::string_view name) const;
    // The text box of many lines named name; throws as Label does.
    platform::TMemo* Memo(std::string_view name) const;
    // The table named name; throws as Label does.
    platform::TTable* Table(std::string_view name) const;

    // Gives the form the table's tab order.
    void ApplyTabOrder() const;

    // A table text as Qt text.
    static QString Text(std::string_view text);

private:
    // A new control for row on parent, placed and with its text.
    static QWidget* Create(QWidget* parent, const drawing::ControlLayout& row);
    // The control named name when it is a T; throws std::out_of_range otherwise.
    template <typename T>
    T* Find(std::string_view name) const;

    platform::TForm& form_;                          // the form built
    const drawing::WindowLayout& layout_;            // its table
    std::map<std::string_view, QWidget*> controls_; // every control by name
};

}  // namespace kirvo
