#include "PictureFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <climits>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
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
// Random characters ending a temporary name (36^6 names).
constexpr std::size_t kRandomLength = 6;
// The signals that end the process by default and that a user sends to stop
// it (kill, Ctrl+C, a closed terminal): before dying it removes its temporary file.
constexpr std::array kEndingSignals{SIGTERM, SIGINT, SIGHUP};

// The folder a temporary file could not be made in for want of write permission.
struct FolderNotWritable {
    std::string folder;  // as the path at the end of the links spells it, "." for none
};

// The name of the temporary file that a signal must remove, NUL-terminated,
// and the file's device and inode; meaningful while gTemporaryNamed is true.
// Preallocated so that the signal handler only reads memory.
char gTemporaryName[PATH_MAX];
dev_t gTemporaryDevice = 0;
ino_t gTemporaryInode = 0;
// Whether a signal must remove gTemporaryName; lock-free, so that a handler
// in any thread sees the name and inode written before it was set.
std::atomic<bool> gTemporaryNamed = false;
static_assert(std::atomic<bool>::is_always_lock_free);
// One replacement at a time in the process, since gTemporaryName is one slot.
std::mutex gReplacing;

// Removes the named temporary file, if any, then dies of signal by its
// default action, so that the exit status still says which signal ended it.
// The name is removed only while it is still this writer's file: another
// thread may be about to link it, or have just renamed it over the figure.
// Async-signal-safe: lstat, unlink, sigaction and raise only.
void RemoveTemporaryAndDie(int signal) {
    struct stat named {};
    if (gTemporaryNamed.load(std::memory_order_acquire) && lstat(gTemporaryName, &named) == 0 &&
        named.st_dev == gTemporaryDevice && named.st_ino == gTemporaryInode)
        unlink(gTemporaryName);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    // Blocked while this handler runs; delivered, and fatal, as it returns.
    raise(signal);
}

// While it lives, kEndingSignals that would end the process by default run
// RemoveTemporaryAndDie first; ignored or handled ones are left as they are
// (nohup's ignored SIGHUP must not kill a write).
class EndingSignalsHandled {
public:
    EndingSignalsHandled() {
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            struct sigaction current {};
            if (sigaction(kEndingSignals[i], nullptr, &current) != 0) continue;
            if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
            struct sigaction removing {};
            removing.sa_handler = RemoveTemporaryAndDie;
            sigemptyset(&removing.sa_mask);
            installed_[i] = sigaction(kEndingSignals[i], &removing, &previous_[i]) == 0;
        }
    }
    ~EndingSignalsHandled() {
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
            if (installed_[i]) sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
    EndingSignalsHandled(const EndingSignalsHandled&) = delete;
    EndingSignalsHandled& operator=(const EndingSignalsHandled&) = delete;

private:
    std::array<struct sigaction, kEndingSignals.size()> previous_{};  // what each installed one replaced
    std::array<bool, kEndingSignals.size()> installed_{};             // whether RemoveTemporaryAndDie is on it
};

// While it lives, this thread holds kEndingSignals back, so that a temporary
// file's name and gTemporaryName change together.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kEndingSignals) sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t previous_{};  // the thread's mask before
};

// Makes name the file a signal removes while it is the file open as file
// (with kEndingSignals held in this thread).
void MarkNamed(const std::string& name, int file) {
    struct stat opened {};
    // A name the system takes is shorter than PATH_MAX; a file it cannot tell is left alone.
    if (name.size() >= sizeof gTemporaryName || fstat(file, &opened) != 0) return;
    std::memcpy(gTemporaryName, name.c_str(), name.size() + 1);
    gTemporaryDevice = opened.st_dev;
    gTemporaryInode = opened.st_ino;
    gTemporaryNamed.store(true, std::memory_order_release);
}

// Leaves the temporary file's name to this writer again.
void UnmarkNamed() { gTemporaryNamed.store(false, std::memory_order_release); }

// Raises the system's error number error as a std::system_error.
[[noreturn]] void Fail(int error) { throw std::system_error(error, std::generic_category()); }

// Raises errno when a system call's result is -1.
void Check(long result) {
    if (result == -1) Fail(errno);
}

// The directory part of path, with its trailing '/' ("" for a bare name).
std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// The folder that holds path, as path spells it: "." for a bare name, "/"
// for a file in the root.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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

// length random characters of [a-z0-9].
std::string RandomText(std::size_t length) {
    static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string text(length, '\0');
    for (char& character : text) character = kCharacters[QRandomGenerator::global()->bounded(36)];
    return text;
}

// A fresh name for a temporary file beside target: ".<target's name>.<random>",
// or, where that would pass PATH_MAX, a hidden random name no longer than
// target's own (one random character for a one-character name), so that any
// path that can be written can be replaced.
std::string TemporaryName(const std::string& target) {
    const std::string directory = DirectoryOf(target);
    const std::string name = target.substr(directory.size());
    std::size_t length = std::min(name.size(), kNameKept) + kRandomLength + 2;
    if (directory.size() + length > PATH_MAX - 1) length = name.size();
    if (length >= kRandomLength + 2)
        return directory + "." + name.substr(0, length - kRandomLength - 2) + "." + RandomText(kRandomLength);
    if (length >= 2) return directory + "." + RandomText(length - 1);
    return directory + RandomText(1);
}

// A file being written for a replacement: unnamed (O_TMPFILE) where the file
// system allows it, so that nothing is left when the process dies however it
// dies, else named beside the target and removed by RemoveTemporaryAndDie on
// kEndingSignals.
struct Temporary {
    int file = -1;       // open for writing; -1 once closed
    bool named = false;  // whether name is its name (and gTemporaryName)
    std::string name;    // the named file's path
};

// A new unnamed file in folder with the mode a new file gets (0666 less the
// umask); false, having made nothing, where the file system does not make them.
bool CreateUnnamed(const std::string& folder, Temporary& temporary) {
    temporary.file = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (temporary.file != -1) return true;
    if (errno == EACCES) throw FolderNotWritable{folder};
    // Refusals of O_TMPFILE: by the file system, or by a kernel without it (it opens a directory then).
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    Fail(errno);
}

// A new named file beside target, as CreateUnnamed's, its name marked for removal on a signal.
void CreateNamed(const std::string& target, const std::string& folder, Temporary& temporary) {
    for (int tries = 0; tries < kTemporaryTries; ++tries) {
        temporary.name = TemporaryName(target);
        const EndingSignalsHeld held;
        temporary.file = open(temporary.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temporary.file != -1) {
            temporary.named = true;
            MarkNamed(temporary.name, temporary.file);
            return;
        }
        if (errno == EACCES) throw FolderNotWritable{folder};
        if (errno != EEXIST) Fail(errno);
    }
    Fail(EEXIST);
}

// Gives the unnamed file the name name; -1 with errno as link(2) sets it when it cannot.
int LinkUnnamed(int file, const std::string& name) {
    const std::string open = "/proc/self/fd/" + std::to_string(file);
    if (linkat(AT_FDCWD, open.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    // Without /proc, linking a descriptor itself takes CAP_DAC_READ_SEARCH.
    if (errno != ENOENT) return -1;
    return linkat(file, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
}

// An unnamed file that cannot be given a name: the replacement starts again with a named one.
struct Unnameable {};

// Puts the unnamed, synced file in place of target: straight under target's
// name when there was none, else under a temporary name renamed over target
// at once (link(2) will not replace a file). Signals are held meanwhile, so
// the temporary name never outlives a kill by SIGTERM, SIGINT or SIGHUP.
void PublishUnnamed(const std::string& target, bool exists, Temporary& temporary) {
    {
        const EndingSignalsHeld held;
        if (!exists && LinkUnnamed(temporary.file, target) == 0) return;
        if (!exists && errno != EEXIST) {
            if (errno == ENOENT || errno == EPERM) throw Unnameable{};
            Fail(errno);
        }
        for (int tries = 0;; ++tries) {
            if (tries == kTemporaryTries) Fail(EEXIST);
            temporary.name = TemporaryName(target);
            // Marked before it exists, for a signal taken by another thread meanwhile.
            MarkNamed(temporary.name, temporary.file);
            if (LinkUnnamed(temporary.file, temporary.name) == 0) break;
            UnmarkNamed();
            if (errno == ENOENT || errno == EPERM) throw Unnameable{};
            if (errno != EEXIST) Fail(errno);
        }
        temporary.named = true;
        Check(rename(temporary.name.c_str(), target.c_str()));
        temporary.named = false;
        UnmarkNamed();
    }
}

// Closes and removes what is left of temporary after a failure.
void Discard(Temporary& temporary) noexcept {
    if (temporary.file != -1) close(std::exchange(temporary.file, -1));
    const EndingSignalsHeld held;
    if (temporary.named) unlink(temporary.name.c_str());
    temporary.named = false;
    UnmarkNamed();
}

// Gives file the owner, group and permissions of the file it replaces, as far
// as the writer may: only root may give a file away, and a user that may not
// keep the owner keeps the group where it belongs to it, else the file
// becomes the writer's (the folder's write permission let it replace it).
void KeepOwnerAndMode(int file, const struct stat& existing) {
    struct stat made {};
    Check(fstat(file, &made));
    if (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) {
        if (fchown(file, existing.st_uid, existing.st_gid) != 0) {
            if (errno != EPERM) Fail(errno);
            if (fchown(file, static_cast<uid_t>(-1), existing.st_gid) != 0 && errno != EPERM) Fail(errno);
        }
    }
    // After fchown, which clears the set-user and set-group bits.
    Check(fchmod(file, existing.st_mode & 07777));
}

// Replaces the regular (or missing) file target by bytes, whole or not at
// all: the bytes go to a temporary file beside it, synced, then put in its
// place by a rename. unnamed: whether to try an unnamed temporary file first.
void Replace(const std::string& target, const QByteArray& bytes, bool unnamed) {
    struct stat existing {};
    const bool exists = lstat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) Fail(errno);
    const std::string folder = FolderOf(target);
    const EndingSignalsHandled handled;
    Temporary temporary;
    if (!unnamed || !CreateUnnamed(folder, temporary)) CreateNamed(target, folder, temporary);
    try {
        if (exists) KeepOwnerAndMode(temporary.file, existing);
        WriteAll(temporary.file, bytes);
        // A full disk may only show when the data reach it; the old file stays until they have.
        Check(fsync(temporary.file));
        if (temporary.named) {
            Check(close(std::exchange(temporary.file, -1)));
            const EndingSignalsHeld held;
            Check(rename(temporary.name.c_str(), target.c_str()));
            temporary.named = false;
            UnmarkNamed();
        } else {
            PublishUnnamed(target, exists, temporary);
            // The data went through this descriptor and were synced: its close has nothing left to report.
            close(std::exchange(temporary.file, -1));
        }
    } catch (...) {
        Discard(temporary);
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
    const std::string shown = "Cannot write the picture '" + path.toStdString() + "': ";
    try {
        if (WriteInPlace(named, bytes)) return;
        const std::string target = LinkTarget(named);
        const std::lock_guard<std::mutex> replacing(gReplacing);
        try {
            Replace(target, bytes, true);
        } catch (const Unnameable&) {
            Replace(target, bytes, false);
        }
    } catch (const std::system_error& error) {
        throw SimulationError(shown + error.code().message());
    } catch (const FolderNotWritable& refused) {
        throw SimulationError(shown + "the folder '" + QFile::decodeName(refused.folder.c_str()).toStdString() +
                              "' is not writable");
    }
}

}  // namespace kirvo
