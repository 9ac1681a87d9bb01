// A test's hold on a writer at its most exposed moment: preloaded
// (LD_PRELOAD), fsync(2) on a file under the folder KIRVO_STALL_FOLDER first
// creates the file KIRVO_STALL_MARK, then waits until the test removes it
// (60 s at most) before syncing. The test meanwhile sees the writer's
// temporary file whole and unsynced, and signals it or lets it go on.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// How long fsync waits for the test at most, in 10 ms steps: 60 s.
constexpr int kMostSteps = 6000;

// Whether descriptor file is open on a file under the folder named by KIRVO_STALL_FOLDER.
bool UnderStallFolder(int file) {
    const char* folder = std::getenv("KIRVO_STALL_FOLDER");
    if (folder == nullptr || *folder == '\0') return false;
    const std::string link = "/proc/self/fd/" + std::to_string(file);
    char opened[4096];
    const ssize_t length = readlink(link.c_str(), opened, sizeof opened - 1);
    if (length <= 0) return false;
    const std::size_t prefix = std::strlen(folder);
    return static_cast<std::size_t>(length) > prefix && std::strncmp(opened, folder, prefix) == 0 &&
           opened[prefix] == '/';
}

// Creates the mark, then waits while it exists.
void Stall() {
    const char* mark = std::getenv("KIRVO_STALL_MARK");
    if (mark == nullptr) return;
    const int made = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (made == -1) return;
    close(made);
    const timespec step{0, 10'000'000};
    for (int steps = 0; steps < kMostSteps && access(mark, F_OK) == 0; ++steps) nanosleep(&step, nullptr);
}

}  // namespace

extern "C" int fsync(int file) {
    using Sync = int (*)(int);
    static const auto real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    const int error = errno;
    if (UnderStallFolder(file)) Stall();
    errno = error;
    return real(file);
}
