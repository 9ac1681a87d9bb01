// What assistive technology reads of an announcement.
#pragma once

#include <QAccessibleWidget>

namespace kirvo::platform {

class TAnnouncement;

// An announcement as assistive technology sees it: a notification (on
// AT-SPI, the role a reader speaks when it appears) named by its message.
class TAnnouncementAccessible : public QAccessibleWidget {
public:
    explicit TAnnouncementAccessible(TAnnouncement* announcement);
    // Accessibility factory: the interface of object when it is a TAnnouncement, else nullptr.
    static QAccessibleInterface* Create(const QString& className, QObject* object);
};

}  // namespace kirvo::platform
