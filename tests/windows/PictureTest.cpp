// The main window's pictures: kirvo --image's PNG is the window's client
// area after the same run, pixel for pixel; the SVG holds one polyline per
// deme through the plot's pixel mapping of the run's frequencies, and text as
// text; the PDF is one page of vector paths and text; the context menu copies
// the window image and keeps out of the edit boxes.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include "PictureMenu.h"
#include "PictureWriter.h"
#include "PlatformTestMain.h"
#include "PlotState.h"
#include "SimulationError.h"
#include "Unit1.h"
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

QString Run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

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
    void savingToAnUnwritablePlaceFails();

private:
    QTemporaryDir dir_;
};

void PictureTest::pngIsTheWindowsClientArea() {
    const QString path = dir_.filePath("run.png");
    QVERIFY(!Kirvo(kRun + QStringList{"--image", path}).isEmpty());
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
    QVERIFY(!Kirvo(kRun + QStringList{"--image", path}).isEmpty());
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
    QVERIFY(!Kirvo(kRun + QStringList{"--image", path}).isEmpty());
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
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QString("Copy Picture"));
    QCOMPARE(actions[1]->text(), QString("Save Picture As…"));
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
    // A name without a suffix takes the chosen filter's.
    const QString path = dir_.filePath("saved");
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
            dialog->selectNameFilter("SVG drawing (*.svg)");
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
            answered = true;
            answer.stop();
        }
    });
    answer.start(100);
    menu->SavePictureAs();
    QVERIFY(answered);
    QFile file(path + ".svg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), kirvo::PictureWriter::Picture(form, kirvo::PictureWriter::Kind::Svg));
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

KIRVO_WINDOW_TEST_MAIN(PictureTest)
#include "PictureTest.moc"
