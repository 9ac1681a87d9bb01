// What assistive technology reads of a core picture.
#pragma once

#include <QAccessibleWidget>

namespace kirvo::platform {

class TImage;

// A picture as assistive technology sees it: a graphic (an "image" on
// AT-SPI) named and described by the widget's accessible name and description.
class TImageAccessible : public QAccessibleWidget {
public:
    explicit TImageAccessible(TImage* image);
    // Accessibility factory: the interface of object when it is a TImage, else nullptr.
    static QAccessibleInterface* Create(const QString& className, QObject* object);
};

}  // namespace kirvo::platform
