// A picture's bytes in a file: a regular file (or a missing one) is replaced
// whole or not at all; a device, FIFO or socket receives the bytes directly.
#pragma once

#include <QByteArray>
#include <QString>

namespace kirvo {

class PictureFile {
public:
    // Writes bytes to path. A regular file at path, or at the end of its
    // symbolic links, is replaced by a temporary file in its own directory,
    // written, synced and renamed over it (an existing file's permissions
    // kept); a missing file is created there the same way. A device, FIFO or
    // socket is opened and written as it is. Every write, sync, close and
    // rename is checked: on failure nothing but the named file was touched,
    // no temporary file is left, and SimulationError says
    // "Cannot write the picture '<path>': <the system's reason>".
    static void Write(const QString& path, const QByteArray& bytes);
};

}  // namespace kirvo
