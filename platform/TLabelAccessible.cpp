/*
 * Gives assistive technology the caption itself as a label's name, while the factory declines
 * objects of other classes with nullptr.
 */
#include "TLabelAccessible.h"

#include "TLabel.h"

namespace kirvo::platform {

TLabelAccessible::TLabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

QString TLabelAccessible::text(QAccessible::Text what) const {
    if (what == QAccessible::Name) {
        // The cast holds because the constructor takes only a TLabel.
        return static_cast<const TLabel*>(widget())->Caption();
    }
    return QAccessibleWidget::text(what);
}

QAccessibleInterface* TLabelAccessible::Create(const QString& /*className*/, QObject* object) {
    auto* label = qobject_cast<TLabel*>(object);
    return label != nullptr ? new TLabelAccessible(label) : nullptr;
}

}  // namespace kirvo::platform
