// Save Picture As's dialog lists a folder without opening the files in it:
// Qt's own dialog guesses a file's type from its first bytes, and a file whose
// reads block (/proc/kmsg) then hangs the whole program.
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <map>
#include <utility>

#include "PictureMenu.h"
#include "PlatformTestMain.h"
#include "Unit1.h"

namespace {

// The start of every PNG file: what a look at the content recognises.
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// Files in the listed folder: name and content. The first two have no
// suffix that tells their type, so only a look inside could tell it.
const std::array<std::pair<const char*, QByteArray>, 3> kListedFiles{{
    {"drawing", kPngSignature},
    {"notes", QByteArray("plain words\n")},
    {"picture.png", kPngSignature},
}};

// Watches files for being opened (inotify).
class OpenWatch {
public:
    OpenWatch() : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() {
        if (watch_ >= 0) close(watch_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Starts watching path; false if the system refuses.
    bool Add(const QString& path) {
        const int id = inotify_add_watch(watch_, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS);
        if (id < 0) return false;
        names_[id] = path;
        return true;
    }
    // The watched files opened or read since the last call.
    QStringList Opened() {
        QStringList opened;
        alignas(inotify_event) char buffer[4096];
        ssize_t length = 0;
        while ((length = read(watch_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (!opened.contains(names_[event->wd])) opened.append(names_[event->wd]);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return opened;
    }

private:
    int watch_;                    // the inotify descriptor
    std::map<int, QString> names_; // watched path by watch id
};

// The Save Picture As dialog while it is open, else nullptr.
QFileDialog* OpenSaveDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog != nullptr && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

}  // namespace

class SaveDialogTest : public QObject {
    Q_OBJECT
private slots:
    void listingAFolderOpensNoFileInIt();
};

void SaveDialogTest::listingAFolderOpensNoFileInIt() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    OpenWatch watch;
    for (const auto& [name, content] : kListedFiles) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QVERIFY(watch.Add(file.fileName()));
    }
    watch.Opened();  // writing them opened them

    kirvo::TForm1 form;
    form.ShowAndActivate();
    auto* menu = form.findChild<kirvo::PictureMenu*>();
    QVERIFY(menu != nullptr);
    QString listedType;  // the dialog's type of picture.png: proof that the folder was listed
    // The dialog is modal: list the folder from a timer once it shows, then cancel.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QFileDialog* dialog = OpenSaveDialog();
        if (dialog == nullptr) return;
        look.stop();
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (model != nullptr) {
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            dialog->setDirectory(folder.path());
            if (loaded.wait(10000)) {
                // The file information arrives in queued batches: let them all in.
                QTest::qWait(300);
                listedType = model->type(model->index(folder.filePath("picture.png")));
            }
        }
        dialog->reject();
    });
    look.start(50);
    menu->SavePictureAs();
    QCOMPARE(listedType, QMimeDatabase().mimeTypeForName("image/png").comment());
    const QStringList opened = watch.Opened();
    QVERIFY2(opened.isEmpty(), qPrintable("opened: " + opened.join(", ")));
}

KIRVO_WINDOW_TEST_MAIN(SaveDialogTest)
#include "SaveDialogTest.moc"
