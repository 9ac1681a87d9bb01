// The main window's pictures: kirvo --image's PNG is the window's client
// area after the same run, pixel for pixel; the SVG holds one polyline per
// deme through the plot's pixel mapping of the run's frequencies, and text as
// text; the PDF is one page of vector paths and text; the context menu copies
// the window image and keeps out of the edit boxes; the plot box and the
// chart alone, from kirvo and from Save Picture As…, are exactly their parts
// of the window image; Save Picture As… refuses a suffix it cannot write,
// and onto a full disk shows the system's reason and keeps the file that was there;
// the menu's run items copy the link and the kirvo command of the run shown,
// whose seed makes the same run in kirvo; the theory, replicate and pool
// figures are the lesson windows' pictures of the same run, experiment and
// class's links.
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ErrorBoxWatcher.h"
#include "PictureMenu.h"
#include "PictureWriter.h"
#include "PlatformTestMain.h"
#include "PlotState.h"
#include "SimulationError.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "WindowPrint.h"

using kirvo::TForm1;

namespace {

// A run's texts and seed, given to kirvo and typed into the window.
const QStringList kRun = {"--seed", "7", "--demes", "12", "--size", "15", "--initial-q", "0.5",
                          "--generations", "90"};

// Runs kirvo with arguments; its standard output.
QByteArray Kirvo(const QStringList& arguments) {
    QProcess kirvo;
    kirvo.start(KIRVO_PATH, arguments);
    if (!kirvo.waitForFinished(60000) || kirvo.exitCode() != 0) {
        qWarning() << "kirvo failed:" << kirvo.readAllStandardError();
        return {};
    }
    return kirvo.readAllStandardOutput();
}

// The bytes of the file at path; none when it cannot be read.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs kirvo --image with arguments; whether it wrote its figure and printed
// nothing (--image alone prints no lines).
bool Figure(const QStringList& arguments) {
    QProcess kirvo;
    kirvo.start(KIRVO_PATH, arguments);
    if (!kirvo.waitForFinished(60000) || kirvo.exitCode() != 0) {
        qWarning() << "kirvo failed:" << kirvo.readAllStandardError();
        return false;
    }
    const QByteArray out = kirvo.readAllStandardOutput();
    if (!out.isEmpty()) qWarning() << "kirvo --image printed" << out.left(200);
    return out.isEmpty();
}

// The window after the same run as kRun, as the user sees it once the run is over.
void RunInWindow(TForm1& form) {
    form.UseSeed(7);
    form.Edit1->setText("12");
    form.Edit2->setText("15");
    form.Edit3->setText("0.5");
    form.Edit4->setText("90");
    form.ShowAndActivate();
    form.Button1Click();
    QCoreApplication::processEvents();
}

// Every deme's (generation, Q) points from kirvo's CSV with --demes-q, as pixels.
std::vector<QPolygon> ExpectedLines(const QByteArray& csv, int demes, int generations, double q0) {
    std::vector<QPolygon> lines(static_cast<std::size_t>(demes));
    for (QPolygon& line : lines) line << QPoint(kirvo::PlotX(0, generations), kirvo::PlotY(q0));
    const QList<QByteArray> rows = csv.trimmed().split('\n');
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QList<QByteArray> f = rows[r].split(',');
        const int g = f[0].toInt();
        for (int i = 0; i < demes; ++i) {
            lines[static_cast<std::size_t>(i)] << QPoint(kirvo::PlotX(g, generations), kirvo::PlotY(f[15 + i].toDouble()));
        }
    }
    return lines;
}

// The points of every <polyline> of an SVG, back in pixels.
std::vector<QPolygon> SvgPolylines(const QByteArray& svg) {
    std::vector<QPolygon> lines;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("polyline")) continue;
        QPolygon line;
        for (const QString& pair : xml.attributes().value("points").toString().split(' ', Qt::SkipEmptyParts)) {
            const QStringList xy = pair.split(',');
            line << QPoint(qFloor(xy[0].toDouble()), qFloor(xy[1].toDouble()));
        }
        lines.push_back(line);
    }
    return lines;
}

// Whether point p lies on the straight piece from a to b.
bool OnPiece(QPoint a, QPoint b, QPoint p) {
    const qint64 cross = qint64(b.x() - a.x()) * (p.y() - a.y()) - qint64(b.y() - a.y()) * (p.x() - a.x());
    return cross == 0 && std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x()) &&
           std::min(a.y(), b.y()) <= p.y() && p.y() <= std::max(a.y(), b.y());
}

// Whether drawn passes through every expected point in order, turning only at them.
bool SamePath(const QPolygon& drawn, const QPolygon& expected) {
    if (drawn.isEmpty() || drawn.front() != expected.front() || drawn.back() != expected.back()) return false;
    qsizetype piece = 0;
    for (const QPoint& p : expected) {
        while (piece + 1 < drawn.size() && !OnPiece(drawn[piece], drawn[piece + 1], p)) ++piece;
        if (piece + 1 >= drawn.size() && p != drawn.back()) return false;
    }
    // Every vertex drawn is one of the run's points.
    for (const QPoint& v : drawn) {
        if (!expected.contains(v)) return false;
    }
    return true;
}

// Opens the context menu on the client area and closes it again, as a user
// looks at it: the items are as the menu shows them.
void LookAtMenu(TForm1& form, kirvo::PictureMenu& menu) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), form.Client()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(form.Client(), &event);
    menu.Menu().hide();
}

// The menu's item with this text; none when it has none.
QAction* Item(kirvo::PictureMenu& menu, const QString& text) {
    for (QAction* action : menu.Menu().actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

QString Run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Chooses "Save Picture As…" from menu and answers its file dialog with
// filter and path; whether the dialog showed and was answered.
bool SaveThroughDialog(kirvo::PictureMenu& menu, const QString& filter, const QString& path,
                       const QString& part = QString()) {
    bool answered = false;
    // The dialog is modal: answer it from a timer once it shows.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog == nullptr || !dialog->isVisible()) continue;
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (name == nullptr) {
                qWarning() << "the save dialog has no file name box";
                dialog->reject();
                answer.stop();
                return;
            }
            dialog->selectNameFilter(filter);
            if (!part.isEmpty()) {
                auto* parts = dialog->findChild<QComboBox*>("pictureMenuPart");
                if (parts == nullptr || parts->findText(part) < 0) {
                    qWarning() << "the save dialog offers no part" << part;
                    dialog->reject();
                    answer.stop();
                    return;
                }
                parts->setCurrentText(part);
            }
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
            answered = true;
            answer.stop();
        }
    });
    answer.start(100);
    menu.SavePictureAs();
    return answered;
}

// Whether the test runs in a mount namespace of its own, so that what it
// mounts goes with it even when it crashes: made (as root only) before any
// thread starts, so every thread shares it.
const bool kOwnMountNamespace = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;

// A 1 MiB tmpfs mounted on a new folder for one test and unmounted after it;
// mounted only in the test's own mount namespace.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& path) : path_(path) {
        mounted_ = kOwnMountNamespace && QDir().mkpath(path) &&
                   mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=1m") == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }

    // Fills the file system with a file ".filler", leaving room bytes free
    // (a multiple of 4096); whether exactly that much is left.
    bool FillLeaving(qint64 room) const {
        QFile spare(path_ + "/.spare");
        if (!spare.open(QIODevice::WriteOnly) || spare.write(QByteArray(room, '\0')) != room || !spare.flush()) return false;
        const QByteArray block(4096, '\0');
        const int filler = open(QFile::encodeName(path_ + "/.filler").constData(), O_WRONLY | O_CREAT, 0644);
        while (write(filler, block.constData(), static_cast<std::size_t>(block.size())) > 0) {
        }
        close(filler);
        spare.remove();
        return QStorageInfo(path_).bytesAvailable() == room;
    }

private:
    QString path_;   // the mount point
    bool mounted_;   // whether the tmpfs is mounted there
};

}  // namespace

class PictureTest : public QObject {
    Q_OBJECT
private slots:
    void pngIsTheWindowsClientArea();
    void svgHasOnePolylinePerDemeThroughThePlotMapping();
    void pdfIsOnePageOfPathsAndText();
    void contextMenuCopiesTheWindowImage();
    void editBoxesKeepTheirOwnMenu();
    void saveAsWritesTheChosenKind();
    void figurePartsAreThePlotBoxAndTheChart_data();
    void figurePartsAreThePlotBoxAndTheChart();
    void saveAsRefusesAnotherSuffix_data();
    void saveAsRefusesAnotherSuffix();
    void savingToAnUnwritablePlaceFails();
    void saveAsOntoAFullFileSystemShowsTheReason_data();
    void saveAsOntoAFullFileSystemShowsTheReason();
    void runItemsCopyTheRunShown();
    void clockRunIsTheRunOfItsSeedInKirvo();
    void theoryFigureIsTheTheoryWindowsPicture_data();
    void theoryFigureIsTheTheoryWindowsPicture();
    void replicateFigureIsTheRepeatWindowsPicture_data();
    void replicateFigureIsTheRepeatWindowsPicture();
    void poolFigureIsTheClassWindowsPicture_data();
    void poolFigureIsTheClassWindowsPicture();

private:
    QTemporaryDir dir_;
};

void PictureTest::pngIsTheWindowsClientArea() {
    const QString path = dir_.filePath("run.png");
    QVERIFY(Figure(kRun + QStringList{"--image", path}));
    const QImage written = QImage(path).convertToFormat(QImage::Format_ARGB32);
    TForm1 form;
    RunInWindow(form);
    // What the window shows, painted by its widgets themselves.
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(written.size(), shown.size());
    QVERIFY(written == shown);
    // The picture holds a run, not a bare window: the plot box is white inside.
    QCOMPARE(written.pixelColor(600, 100), QColor(Qt::white));
}

void PictureTest::svgHasOnePolylinePerDemeThroughThePlotMapping() {
    const QString path = dir_.filePath("run.svg");
    QVERIFY(Figure(kRun + QStringList{"--image", path}));
    const QByteArray csv = Kirvo(kRun + QStringList{"--csv", "--demes-q"});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    const std::vector<QPolygon> expected = ExpectedLines(csv, 12, 90, 0.5);
    // The demes' lines start at generation 0, Q = 0.5; nothing else does.
    std::vector<QPolygon> demes;
    for (const QPolygon& line : SvgPolylines(svg)) {
        if (line.front() == expected.front().front()) demes.push_back(line);
    }
    QCOMPARE(demes.size(), expected.size());
    for (std::size_t i = 0; i < demes.size(); ++i) QVERIFY2(SamePath(demes[i], expected[i]), qPrintable(QString::number(i + 1)));
    // Text stays text: the axis caption, the chart's title, the summary line.
    for (const char* text : {">Generations<", ">Deme distribution of Q<", ">Result Summary<", ">Fix Demes<"}) {
        QVERIFY2(svg.contains(text), text);
    }
}

void PictureTest::pdfIsOnePageOfPathsAndText() {
    const QString path = dir_.filePath("run.pdf");
    QVERIFY(Figure(kRun + QStringList{"--image", path}));
    const QString info = Run("pdfinfo", {path});
    if (info.isEmpty()) QSKIP("pdfinfo (poppler-utils) is missing");
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    const QString text = Run("pdftotext", {"-layout", path, "-"});
    for (const char* word : {"Generations", "Deme distribution of Q", "Result Summary", "Input Parameters"}) {
        QVERIFY2(text.contains(word), word);
    }
    // Back to SVG through poppler: the demes' lines come out as paths.
    const QString svgPath = dir_.filePath("pdf.svg");
    Run("pdftocairo", {"-svg", path, svgPath});
    QFile svg(svgPath);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().count("<path") >= 12);
}

void PictureTest::contextMenuCopiesTheWindowImage() {
    TForm1 form;
    RunInWindow(form);
    auto* menu = form.findChild<kirvo::PictureMenu*>();
    QVERIFY(menu != nullptr);
    // A right click on a label, on the chart and on the bare client area opens the menu.
    for (QWidget* target : {static_cast<QWidget*>(form.Label13), static_cast<QWidget*>(form.Chart1), form.Client()}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(target, &event);
        QVERIFY(menu->Menu().isVisible());
        menu->Menu().hide();
    }
    const QList<QAction*> actions = menu->Menu().actions();
    QStringList texts;
    for (const QAction* action : actions) texts << action->text();
    QCOMPARE(texts, QStringList({"Copy Picture", "Save Picture As…", "Copy Link to This Run",
                                 "Copy Command for This Run", "", "Compare with Theory", "Repeat Run…",
                                 "Class Experiment…", "Show Code for These Settings"}));
    QGuiApplication::clipboard()->clear();
    actions[0]->trigger();
    QVERIFY(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32) ==
            WindowImage(form).convertToFormat(QImage::Format_ARGB32));
    // The menu leaves the run's results as they were.
    QCOMPARE(form.Label1->Caption(), QString::number(form.Simulation().State.Generation));
}

void PictureTest::editBoxesKeepTheirOwnMenu() {
    TForm1 form;
    form.ShowAndActivate();
    auto* menu = form.findChild<kirvo::PictureMenu*>();
    QVERIFY(menu != nullptr);
    // The edit box's own menu is modal; close it as soon as it shows.
    QTimer::singleShot(200, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), form.Edit1->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(form.Edit1, &event);
    QVERIFY(!menu->Menu().isVisible());
}

void PictureTest::saveAsWritesTheChosenKind() {
    TForm1 form;
    RunInWindow(form);
    auto* menu = form.findChild<kirvo::PictureMenu*>();
    QVERIFY(menu != nullptr);
    // Qt's settings file of the user (ctest gives the test a folder of its own).
    const QString settings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QtProject.conf";
    const bool settingsThere = QFile::exists(settings);
    const QByteArray settingsBefore = ReadFile(settings);
    // A name without a suffix takes the chosen filter's.
    const QString path = dir_.filePath("saved");
    QVERIFY(SaveThroughDialog(*menu, "SVG drawing (*.svg)", path));
    QFile file(path + ".svg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), kirvo::PictureWriter::Picture(form, kirvo::PictureWriter::Kind::Svg));
    // The dialog's history stays in the session: the settings file is as it was.
    QCOMPARE(QFile::exists(settings), settingsThere);
    QVERIFY(ReadFile(settings) == settingsBefore);
}

void PictureTest::figurePartsAreThePlotBoxAndTheChart_data() {
    QTest::addColumn<QString>("part");     // kirvo's --image-part
    QTest::addColumn<QString>("caption");  // the save dialog's part
    QTest::newRow("plot") << "plot" << "Plot box";
    QTest::newRow("chart") << "chart" << "Chart";
    QTest::newRow("window") << "window" << "Whole window";
}

void PictureTest::figurePartsAreThePlotBoxAndTheChart() {
    QFETCH(QString, part);
    QFETCH(QString, caption);
    TForm1 form;
    RunInWindow(form);
    // The plot box is the white box at the client area's corner; the chart where it lies.
    QRect area(QPoint(), form.size());
    if (part == "plot") area = QRect(0, 0, 685, 440);
    if (part == "chart") area = form.Chart1->geometry().translated(form.Client()->mapTo(&form, QPoint()));
    const QImage expected = WindowImage(form).copy(area).convertToFormat(QImage::Format_ARGB32);
    const QString png = dir_.filePath(part + ".png");
    QVERIFY(Figure(kRun + QStringList{"--image-part", part, "--image", png}));
    QVERIFY(QImage(png).convertToFormat(QImage::Format_ARGB32) == expected);
    // Save Picture As… offers the same parts.
    auto* menu = form.findChild<kirvo::PictureMenu*>();
    QVERIFY(menu != nullptr);
    const QString saved = dir_.filePath("saved-" + part + ".png");
    QVERIFY(SaveThroughDialog(*menu, "PNG image (*.png)", saved, caption));
    QVERIFY(QImage(saved).convertToFormat(QImage::Format_ARGB32) == expected);
    // The vector figure is the part's size, the whole figure moved to its corner.
    const QString svg = dir_.filePath(part + ".svg");
    QVERIFY(Figure(kRun + QStringList{"--image-part", part, "--image", svg}));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const QString viewBox = QString("viewBox=\"0 0 %1 %2\"").arg(area.width()).arg(area.height());
    QVERIFY2(text.contains(viewBox.toUtf8()), qPrintable(viewBox));
}

void PictureTest::saveAsRefusesAnotherSuffix_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("jpg") << "pic.jpg";
    QTest::newRow("upper case") << "Pic.JPEG";
    QTest::newRow("two dots") << "run.0.5";
}

void PictureTest::saveAsRefusesAnotherSuffix() {
    QFETCH(QString, name);
    TForm1 form;
    RunInWindow(form);
    auto* menu = form.findChild<kirvo::PictureMenu*>();
    QVERIFY(menu != nullptr);
    const QDir folder(dir_.filePath("refused " + QString(QTest::currentDataTag())));
    QVERIFY(folder.mkpath("."));
    ErrorBoxWatcher boxes;
    QVERIFY(SaveThroughDialog(*menu, "PNG image (*.png)", folder.filePath(name)));
    QCOMPARE(boxes.Seen.size(), std::size_t{1});
    QCOMPARE(boxes.Seen[0].Text.remove(QChar(0x200B)), "Cannot save a picture as '" + name + "': use .png, .svg or .pdf.");
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void PictureTest::savingToAnUnwritablePlaceFails() {
    TForm1 form;
    RunInWindow(form);
    try {
        kirvo::PictureWriter::Write(form, "/nonexistent-dir/x.svg");
        QFAIL("no error");
    } catch (const kirvo::SimulationError& e) {
        QVERIFY(QString(e.what()).startsWith("Cannot write the picture '/nonexistent-dir/x.svg': "));
    }
    // A file that cannot be replaced keeps what it held.
    const QString path = dir_.filePath("kept.png");
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("earlier");
    kept.close();
    QVERIFY(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner));
    bool failed = false;
    try {
        kirvo::PictureWriter::Write(form, path);
    } catch (const kirvo::SimulationError&) {
        failed = true;
    }
    QVERIFY(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (!failed) QSKIP("this user may write into a read-only folder (root)");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("earlier"));
}

void PictureTest::saveAsOntoAFullFileSystemShowsTheReason_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("over");
    QTest::newRow("png, no room left") << "PNG image (*.png)" << "png" << 0 << false;
    QTest::newRow("svg, no room left") << "SVG drawing (*.svg)" << "svg" << 0 << false;
    // A picture small enough to stay in a write buffer, over a good file of its kind.
    QTest::newRow("pdf, 8 KiB left, over a file") << "PDF document (*.pdf)" << "pdf" << 8192 << true;
    QTest::newRow("png, 8 KiB left, over a file") << "PNG image (*.png)" << "png" << 8192 << true;
}

void PictureTest::saveAsOntoAFullFileSystemShowsTheReason() {
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QFETCH(int, room);
    QFETCH(bool, over);
    if (!kOwnMountNamespace) QSKIP("mounting a small file system needs root; run as root to test a full disk");
    TForm1 form;
    RunInWindow(form);
    auto* menu = form.findChild<kirvo::PictureMenu*>();
    QVERIFY(menu != nullptr);
    const QDir folder(dir_.filePath("disk " + QString(QTest::currentDataTag())));
    const SmallFileSystem disk(folder.path());
    if (!disk.Mounted()) QSKIP("cannot mount a tmpfs here (no CAP_SYS_ADMIN)");
    const QString path = folder.filePath("fig." + suffix);
    const QByteArray good = kirvo::PictureWriter::Picture(form, kirvo::PictureWriter::KindOf(path));
    if (over) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(good) == good.size());
    }
    QVERIFY(disk.FillLeaving(room));
    ErrorBoxWatcher boxes;
    QVERIFY(SaveThroughDialog(*menu, filter, folder.filePath("fig")));
    QCOMPARE(boxes.Seen.size(), std::size_t{1});
    const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    QCOMPARE(boxes.Seen[0].Text.remove(QChar(0x200B)), "Cannot write the picture '" + path + "': " + reason + ".");
    // Nothing else was left behind; a file there keeps what it held.
    const QStringList expected = over ? QStringList{".filler", "fig." + suffix} : QStringList{".filler"};
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
    if (over) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == good);
    }
}

void PictureTest::runItemsCopyTheRunShown() {
    TForm1 form;
    form.ShowAndActivate();
    auto* menu = form.findChild<kirvo::PictureMenu*>();
    QVERIFY(menu != nullptr);
    LookAtMenu(form, *menu);
    QAction* link = Item(*menu, "Copy Link to This Run");
    QAction* command = Item(*menu, "Copy Command for This Run");
    QVERIFY(link != nullptr && command != nullptr);
    // Before the first run there is no run to copy.
    QVERIFY(!link->isEnabled());
    QVERIFY(!command->isEnabled());
    QGuiApplication::clipboard()->setText("kept");
    menu->CopyLink();
    menu->CopyCommand();
    QCOMPARE(Clipboard(), QString("kept"));

    RunInWindow(form);
    LookAtMenu(form, *menu);
    QVERIFY(link->isEnabled());
    QVERIFY(command->isEnabled());
    const QString shownLink = QString(KIRVO_WEB_ADDRESS) + "#demes=12&size=15&initial-q=0.5&generations=90&seed=7";
    const QString shownCommand = "LC_ALL=C kirvo --demes 12 --size 15 --initial-q 0.5 --generations 90 --seed 7";
    link->trigger();
    QCOMPARE(Clipboard(), shownLink);
    command->trigger();
    QCOMPARE(Clipboard(), shownCommand);

    // A run that fails before its plot begins (after drawing a seed from the
    // clock) leaves the plot, and so the items, with the run shown.
    form.UseSeed(std::nullopt);
    form.Edit1->setText("3");
    form.Edit4->setText("0");
    QVERIFY_THROWS_EXCEPTION(std::exception, form.Button1Click());
    QVERIFY(form.Simulation().Seed != 7);
    link->trigger();
    QCOMPARE(Clipboard(), shownLink);
    command->trigger();
    QCOMPARE(Clipboard(), shownCommand);
}

void PictureTest::clockRunIsTheRunOfItsSeedInKirvo() {
    TForm1 form;
    form.Edit1->setText("12");
    form.Edit2->setText("15");
    form.Edit3->setText("0.5");
    form.Edit4->setText("90");
    form.ShowAndActivate();
    form.Button1Click();
    QCoreApplication::processEvents();
    auto* menu = form.findChild<kirvo::PictureMenu*>();
    QVERIFY(menu != nullptr);
    menu->CopyCommand();
    const QRegularExpressionMatch command =
        QRegularExpression("^LC_ALL=C kirvo --demes 12 --size 15 --initial-q 0.5 --generations 90 --seed (\\d+)$")
            .match(Clipboard());
    QVERIFY2(command.hasMatch(), qPrintable(Clipboard()));
    const QString path = dir_.filePath("clock.png");
    const QList<QByteArray> lines =
        Kirvo({"--seed", command.captured(1), "--demes", "12", "--size", "15", "--initial-q", "0.5",
               "--generations", "90", "--every", "1", "--image", path})
            .trimmed()
            .split('\n');
    // With --image, --every 1 asks for the lines too; the last begins with the
    // summary line's four values.
    const QStringList last = QString::fromUtf8(lines.back()).split(' ');
    QVERIFY(last.size() >= 4);
    QCOMPARE(last.mid(0, 4), QStringList({form.Label1->Caption(), form.Label2->Caption(), form.Label3->Caption(),
                                           form.Label4->Caption()}));
    const QImage written = QImage(path).convertToFormat(QImage::Format_ARGB32);
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(written.size(), shown.size());
    QVERIFY(written == shown);
}

void PictureTest::theoryFigureIsTheTheoryWindowsPicture_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("png") << "png";
    QTest::newRow("svg") << "svg";
}

void PictureTest::theoryFigureIsTheTheoryWindowsPicture() {
    QFETCH(QString, suffix);
    const QString path = dir_.filePath("theory." + suffix);
    QVERIFY(Figure(kRun + QStringList{"--image-part", "theory", "--image", path}));
    TForm1 form;
    RunInWindow(form);
    form.ShowTheoryWindow();
    kirvo::TForm3& theory = form.TheoryWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&theory));
    if (suffix == "png") {
        // What the window shows, painted by its widgets themselves.
        const QImage shown = theory.Image1->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage written = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(written.size(), shown.size());
        QVERIFY(written == shown);
        return;
    }
    // The window's own vector picture of the same run, byte for byte.
    QCOMPARE(ReadFile(path), kirvo::PictureWriter::Picture(*theory.Image1, kirvo::PictureWriter::Kind::Svg,
                                                           "Compare with Theory"));
}

void PictureTest::replicateFigureIsTheRepeatWindowsPicture_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("png") << "png";
    QTest::newRow("svg") << "svg";
}

void PictureTest::replicateFigureIsTheRepeatWindowsPicture() {
    QFETCH(QString, suffix);
    const QString path = dir_.filePath("replicates." + suffix);
    const QStringList experiment = {"--seed", "5", "--demes", "12", "--size", "15", "--initial-q", "0.5",
                                    "--generations", "90", "--replicates", "40"};
    QProcess kirvo;
    kirvo.start(KIRVO_PATH, experiment + QStringList{"--image-part", "replicates", "--image", path});
    QVERIFY(kirvo.waitForFinished(60000));
    QVERIFY2(kirvo.exitCode() == 0, kirvo.readAllStandardError().constData());
    TForm1 form;
    form.Edit1->setText("12");
    form.Edit2->setText("15");
    form.Edit3->setText("0.5");
    form.Edit4->setText("90");
    form.ShowAndActivate();
    kirvo::TForm4& repeat = form.RepeatWindow();
    repeat.UseSeed(5);
    repeat.Edit1->setText("40");
    repeat.ShowAndActivate();
    QSignalSpy ended(&repeat, &kirvo::TForm4::ExperimentEnded);
    repeat.Button1Click();
    QVERIFY(!ended.isEmpty() || ended.wait(60000));
    QVERIFY(QTest::qWaitForWindowExposed(&repeat));
    if (suffix == "png") {
        const QImage shown = repeat.Image1->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage written = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(written.size(), shown.size());
        QVERIFY(written == shown);
        return;
    }
    QCOMPARE(ReadFile(path),
             kirvo::PictureWriter::Picture(*repeat.Image1, kirvo::PictureWriter::Kind::Svg, "Repeat Run"));
}

void PictureTest::poolFigureIsTheClassWindowsPicture_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("png") << "png";
    QTest::newRow("svg") << "svg";
}

void PictureTest::poolFigureIsTheClassWindowsPicture() {
    QFETCH(QString, suffix);
    QByteArray links;
    for (int seed = 1; seed <= 6; ++seed) {
        links += "https://class.example/#demes=12&size=15&initial-q=0.5&generations=90&seed=" + QByteArray::number(seed) + "\n";
        links += "https://class.example/#demes=8&size=30&initial-q=0.2&generations=150&seed=" + QByteArray::number(seed) + "\n";
    }
    const QString file = dir_.filePath("class.txt");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(links) == links.size());
    out.close();
    const QString path = dir_.filePath("pool." + suffix);
    QProcess kirvo;
    kirvo.start(KIRVO_PATH, {"--pool", file, "--image", path});
    QVERIFY(kirvo.waitForFinished(60000));
    QVERIFY2(kirvo.exitCode() == 0, kirvo.readAllStandardError().constData());
    TForm1 form;
    form.ShowAndActivate();
    kirvo::TForm5& pool = form.ClassWindow();
    pool.Memo1->setPlainText(QString::fromUtf8(links));
    pool.ShowAndActivate();
    QSignalSpy ended(&pool, &kirvo::TForm5::ReplayEnded);
    pool.Button2Click();
    QVERIFY(!ended.isEmpty() || ended.wait(60000));
    QVERIFY(QTest::qWaitForWindowExposed(&pool));
    if (suffix == "png") {
        const QImage shown = pool.Image1->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage written = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(written.size(), shown.size());
        QVERIFY(written == shown);
        return;
    }
    QCOMPARE(ReadFile(path),
             kirvo::PictureWriter::Picture(*pool.Image1, kirvo::PictureWriter::Kind::Svg, "Class Experiment"));
}

KIRVO_WINDOW_TEST_MAIN(PictureTest)
#include "PictureTest.moc"
