// What assistive technology reads of a label.
#pragma once

#include <QAccessibleWidget>

namespace kirvo::platform {

class TLabel;

// A label as assistive technology sees it: static text (a "label" on
// AT-SPI) named by the text it shows; its description is the label's
// accessible description (the caption of a value, where it has one).
class TLabelAccessible : public QAccessibleWidget {
public:
    explicit TLabelAccessible(TLabel* label);
    // Name: the caption shown; other texts as for any widget.
    QString text(QAccessible::Text what) const override;
    // Accessibility factory: the interface of object when it is a TLabel, else nullptr.
    static QAccessibleInterface* Create(const QString& className, QObject* object);
};

}  // namespace kirvo::platform
