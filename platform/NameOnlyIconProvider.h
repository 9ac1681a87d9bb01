// Icons and type names for a file dialog, from the files' names alone.
#pragma once

#include <QFileIconProvider>

namespace kirvo::platform {

// Qt's own provider reads a file's first bytes to tell its type. A file like
// /proc/kmsg blocks every read until the kernel logs more, and Qt asks in the
// window's thread: a dialog listing /proc would hang the whole program, for
// good. This provider never opens the files it is asked about.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    // A folder's or drive's icon as Qt gives it; for any other entry the icon
    // theme's picture of the type its name gives, else the plain file icon.
    QIcon icon(const QFileInfo& info) const override;
    // What Qt calls a folder, drive or link; for a file the type its name gives
    // (the type's description, else its MIME name).
    QString type(const QFileInfo& info) const override;
};

}  // namespace kirvo::platform
