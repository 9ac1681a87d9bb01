/*
 * Turns a layout table into live widgets and finds them again by name. The constructor makes one
 * widget per row and records it in controls_ under the row's name; the typed getters go through
 * Find, which checks the kind as well. ApplyTabOrder reads the same table again, so the layout
 * must outlive the builder.
 */
#include "FormBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace kirvo {

using drawing::ControlKind;
using drawing::ControlLayout;

FormBuilder::FormBuilder(platform::TForm& form, const drawing::WindowLayout& layout) : form_(form), layout_(layout) {
    for (const ControlLayout& row : layout.Controls) {
        QWidget* control = Create(form.Client(), row);
        control->setObjectName(Text(row.Name));
        // The key is a view of the name, not a copy. A repeated name would leave only the later
        // control to be found.
        controls_[row.Name] = control;
    }
}

QWidget* FormBuilder::Create(QWidget* parent, const ControlLayout& row) {
    const QRect place(row.Left, row.Top, row.Width, row.Height);
    switch (row.Kind) {
        case ControlKind::Label: return new platform::TLabel(parent, row.Left, row.Top, Text(row.Text));
        case ControlKind::Edit: return new platform::TEdit(parent, place, Text(row.Text));
        case ControlKind::Button: return new platform::TButton(parent, place, Text(row.Text));
        case ControlKind::Picture: return new platform::TImage(parent, place);
        case ControlKind::Progress: return new platform::TProgressBar(parent, place);
        case ControlKind::Memo: return new platform::TMemo(parent, place, Text(row.Text));
        case ControlKind::Table: return new platform::TTable(parent, place);
        // Built below instead: this constructor takes no place, so the geometry is set afterwards.
        case ControlKind::Chart: break;
    }
    auto* chart = new platform::TChart(parent);
    chart->setGeometry(place);
    return chart;
}

template <typename T>
T* FormBuilder::Find(std::string_view name) const {
    const auto found = controls_.find(name);
    // The cast gives null for a control of another kind, so a wrong kind and an unknown name end
    // in the same exception.
    T* control = found == controls_.end() ? nullptr : qobject_cast<T*>(found->second);
    if (control == nullptr) throw std::out_of_range("No control " + std::string(name));
    return control;
}

platform::TLabel* FormBuilder::Label(std::string_view name) const { return Find<platform::TLabel>(name); }

platform::TButton* FormBuilder::Button(std::string_view name) const { return Find<platform::TButton>(name); }

platform::TEdit* FormBuilder::Edit(std::string_view name) const { return Find<platform::TEdit>(name); }

platform::TChart* FormBuilder::Chart(std::string_view name) const { return Find<platform::TChart>(name); }

platform::TImage* FormBuilder::Image(std::string_view name) const { return Find<platform::TImage>(name); }

platform::TProgressBar* FormBuilder::Progress(std::string_view name) const {
    return Find<platform::TProgressBar>(name);
}

platform::TMemo* FormBuilder::Memo(std::string_view name) const { return Find<platform::TMemo>(name); }

platform::TTable* FormBuilder::Table(std::string_view name) const { return Find<platform::TTable>(name); }

void FormBuilder::ApplyTabOrder() const {
    std::vector<const ControlLayout*> stops;
    for (const ControlLayout& row : layout_.Controls) {
        // A TabStop of 0 keeps a control out of the order.
        if (row.TabStop != 0) stops.push_back(&row);
    }
    // Rows numbered 3, 0, 1 give the third row, then the first. Equal numbers would come out in no
    // fixed order.
    std::sort(stops.begin(), stops.end(), [](const auto* a, const auto* b) { return a->TabStop < b->TabStop; });
    std::vector<QWidget*> order;
    for (const ControlLayout* row : stops) order.push_back(controls_.at(row->Name));
    form_.SetTabOrder(order);
}

QString FormBuilder::Text(std::string_view text) {
    // The length is passed because a view need not end in a NUL.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kirvo
