/*
 * Presents a TImage to assistive technology as a graphic; the factory declines other objects with
 * nullptr, leaving Qt to ask further factories.
 */
#include "TImageAccessible.h"

#include "TImage.h"

namespace kirvo::platform {

TImageAccessible::TImageAccessible(TImage* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

QAccessibleInterface* TImageAccessible::Create(const QString& /*className*/, QObject* object) {
    auto* image = qobject_cast<TImage*>(object);
    return image != nullptr ? new TImageAccessible(image) : nullptr;
}

}  // namespace kirvo::platform
