// A message a screen reader speaks once, such as how a run ended.
#pragma once

#include <QWidget>

namespace kirvo::platform {

// An object of the notification role that appears anew with each message:
// screen readers speak a notification when it appears, and this Qt has no
// announcement event of its own. It takes no room and draws nothing.
class TAnnouncement : public QWidget {
    Q_OBJECT
public:
    explicit TAnnouncement(QWidget* parent);
    // Says message: it becomes the notification's name, shown again.
    void Announce(const QString& message);
};

}  // namespace kirvo::platform
