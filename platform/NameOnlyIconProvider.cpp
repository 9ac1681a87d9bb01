#include "NameOnlyIconProvider.h"

#include <QMimeDatabase>

namespace kirvo::platform {

namespace {

// The type that info's file name gives; looks at nothing but the name (and the
// file's kind: device, pipe, socket), never at what the file holds.
QMimeType TypeByName(const QFileInfo& info) {
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

}  // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    // Qt tells a folder by its kind alone; anything else it would open.
    if (info.isDir()) return QFileIconProvider::icon(info);
    const QMimeType type = TypeByName(info);
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), icon(File)));
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    // Qt reads only regular files; its names for the other kinds stay.
    if (!info.isFile()) return QFileIconProvider::type(info);
    const QMimeType type = TypeByName(info);
    return type.comment().isEmpty() ? type.name() : type.comment();
}

}  // namespace kirvo::platform
