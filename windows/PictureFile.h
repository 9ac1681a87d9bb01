// A picture's bytes in a file: a regular file (or a missing one) is replaced
// whole or not at all; a device, FIFO or socket receives the bytes directly.
#pragma once

#include <QByteArray>
#include <QString>

namespace kirvo {

class PictureFile {
public:
    // Writes bytes to path. A regular file at path, or at the end of its
    // symbolic links, is replaced by a temporary file in its own folder,
    // written, synced and renamed over it; a missing file is created there
    // the same way. The replacement keeps the old file's permissions, and its
    // owner and group as far as the writer may set them; a hard link to the
    // old file keeps the old bytes. The temporary file is unnamed until the
    // rename where the file system allows it, so that no kill leaves it
    // behind; else it is named beside the target and removed on SIGTERM,
    // SIGINT or SIGHUP before the process dies of the signal. A device, FIFO
    // or socket is opened and written as it is. Every write, sync, close and
    // rename is checked: on failure nothing but the named file was touched,
    // no temporary file is left, and SimulationError says
    // "Cannot write the picture '<path>': <the system's reason>", or, for a
    // folder that may not be written, "...: the folder '<folder>' is not
    // writable" with the folder as the path at the end of the links spells it
    // ("." for a bare name). Writes from two threads take turns.
    static void Write(const QString& path, const QByteArray& bytes);
};

}  // namespace kirvo
