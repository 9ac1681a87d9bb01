#include "TAnnouncement.h"

#include <QAccessible>

#include "TAnnouncementAccessible.h"

namespace kirvo::platform {

TAnnouncement::TAnnouncement(QWidget* parent) : QWidget(parent) {
    static const bool readable = (QAccessible::installFactory(&TAnnouncementAccessible::Create), true);
    (void)readable;
    setObjectName(QStringLiteral("Announcement"));
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TAnnouncement::Announce(const QString& message) {
    // Hidden, renamed and shown again: a reader hears the same words twice in a row too.
    hide();
    setAccessibleName(message);
    show();
}

}  // namespace kirvo::platform
