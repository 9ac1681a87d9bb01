#include "PictureFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "SimulationError.h"

namespace kirvo {
namespace {

// Symbolic links followed in a row before giving up, as the kernel does.
constexpr int kMostLinks = 40;
// Names tried for the temporary file before giving up.
constexpr int kTemporaryTries = 100;
// The longest part of the file's own name kept in the temporary file's name
// (bytes), so that the temporary name stays within the file system's limit.
constexpr std::size_t kNameKept = 200;

// Raises the system's error number error as a std::system_error.
[[noreturn]] void Fail(int error) { throw std::system_error(error, std::generic_category()); }

// Raises errno when a system call's result is -1.
void Check(long result) {
    if (result == -1) Fail(errno);
}

// The directory part of path, with its trailing '/' ("" for a bare name).
std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// What the symbolic link at path points to, as written in the link.
std::string ReadLink(const std::string& path) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        Check(length);
        if (static_cast<std::size_t>(length) < target.size()) return target.substr(0, static_cast<std::size_t>(length));
        target.resize(target.size() * 2);
    }
}

// The path at the end of path's symbolic links: the file a replacement must
// land on (the links themselves stay). A missing file ends the chain there.
std::string LinkTarget(std::string path) {
    for (int links = 0;; ++links) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path;
            Fail(errno);
        }
        if (!S_ISLNK(status.st_mode)) return path;
        if (links == kMostLinks) Fail(ELOOP);
        const std::string target = ReadLink(path);
        path = target.starts_with('/') ? target : DirectoryOf(path) + target;
    }
}

// Writes all of bytes to file, resuming after interruptions and short writes.
void WriteAll(int file, const QByteArray& bytes) {
    std::size_t done = 0;
    const auto size = static_cast<std::size_t>(bytes.size());
    while (done < size) {
        const ssize_t written = write(file, bytes.constData() + done, size - done);
        if (written == -1 && errno == EINTR) continue;
        Check(written);
        // A write that takes nothing and reports nothing cannot be retried forever.
        if (written == 0) Fail(EIO);
        done += static_cast<std::size_t>(written);
    }
}

// Creates a new file next to target, named after it, with the mode a new
// file gets (0666 less the umask); its descriptor, its name in temporary.
int CreateTemporary(const std::string& target, std::string& temporary) {
    const std::size_t slash = target.rfind('/') + 1;
    const std::string stem = target.substr(0, slash) + "." + target.substr(slash, kNameKept) + ".";
    for (int tries = 0; tries < kTemporaryTries; ++tries) {
        temporary = stem + QString::number(QRandomGenerator::global()->generate(), 36).toStdString();
        const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file != -1) return file;
        if (errno != EEXIST) Fail(errno);
    }
    Fail(EEXIST);
}

// Replaces the regular (or missing) file target by bytes, whole or not at
// all: the bytes go to a temporary file beside it, synced, then renamed over it.
void Replace(const std::string& target, const QByteArray& bytes) {
    struct stat existing {};
    const bool exists = lstat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) Fail(errno);
    std::string temporary;
    int file = CreateTemporary(target, temporary);
    try {
        if (exists) Check(fchmod(file, existing.st_mode & 07777));
        WriteAll(file, bytes);
        // A full disk may only show when the data reach it; the old file stays until they have.
        Check(fsync(file));
        Check(close(std::exchange(file, -1)));
        Check(rename(temporary.c_str(), target.c_str()));
    } catch (...) {
        if (file != -1) close(file);
        unlink(temporary.c_str());
        throw;
    }
}

// Writes bytes straight into path when it names (through its links) a
// device, FIFO, socket or directory, which a rename would replace rather
// than feed; false, having written nothing, for a regular or missing file.
bool WriteInPlace(const std::string& path, const QByteArray& bytes) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return false;
        Fail(errno);
    }
    if (S_ISREG(status.st_mode)) return false;
    // A FIFO's open waits for its reader, as a shell's redirection does.
    const int file = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    Check(file);
    try {
        // Checked again on what was opened: the name may have changed hands meanwhile.
        Check(fstat(file, &status));
        if (S_ISREG(status.st_mode)) {
            close(file);
            return false;
        }
        WriteAll(file, bytes);
    } catch (...) {
        close(file);
        throw;
    }
    Check(close(file));
    return true;
}

}  // namespace

void PictureFile::Write(const QString& path, const QByteArray& bytes) {
    const std::string named = QFile::encodeName(path).toStdString();
    try {
        if (!WriteInPlace(named, bytes)) Replace(LinkTarget(named), bytes);
    } catch (const std::system_error& error) {
        throw SimulationError("Cannot write the picture '" + path.toStdString() + "': " + error.code().message());
    }
}

}  // namespace kirvo
