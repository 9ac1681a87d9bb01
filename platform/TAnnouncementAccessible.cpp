/*
 * Supplies the notification role for announcements through a factory that Qt calls with an object.
 */
#include "TAnnouncementAccessible.h"

#include "TAnnouncement.h"

namespace kirvo::platform {

TAnnouncementAccessible::TAnnouncementAccessible(TAnnouncement* announcement)
    : QAccessibleWidget(announcement, QAccessible::Notification) {}

QAccessibleInterface* TAnnouncementAccessible::Create(const QString& /*className*/, QObject* object) {
    auto* announcement = qobject_cast<TAnnouncement*>(object);
    // Null leaves the object to Qt's other factories, so ordinary widgets keep their usual
    // interface.
    return announcement != nullptr ? new TAnnouncementAccessible(announcement) : nullptr;
}

}  // namespace kirvo::platform
