// The "Compare with Theory" window: before a run it says there is none; open
// during a run it shows the run as it goes, a few times a second by the
// clock, and at its end the figures of the run's track, the same picture and
// description as the core's for a track recorded apart; opened after a run
// it shows that run; Copy Picture and Save Picture As… give its pixels and
// its drawing in vectors.
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

#include "PainterDrawing.h"
#include "PictureWriter.h"
#include "PlatformTestMain.h"
#include "RunSimulation.h"
#include "Simulation.h"
#include "TheoryDrawing.h"
#include "TheoryTrack.h"
#include "Unit1Fixture.h"
#include "Unit3.h"

using kirvo::TForm3;

namespace {

// A run's texts (demes, size, Initial Q, generations) and seed.
struct RunTexts {
    QString Demes, Size, Q, Generations;
    std::uint64_t Seed;
};

// A run that lasts a second or more in the window, so that it spans several
// pictures: 100 demes of 2N = 4000, the formulas beside them (the exact chain
// would add seconds), none of them near fixation by the limit.
const RunTexts kLongRun{"100", "2000", "0.5", "24000", 11};
// A short run with the chain.
const RunTexts kShortRun{"12", "15", "0.3", "90", 7};

// A run's views that record every generation into a track, as the window does.
class TrackViews : public kirvo::RunViews {
public:
    explicit TrackViews(const kirvo::Simulation& simulation) : simulation_(simulation) {}
    void BeginPlot() override { track.emplace(simulation_.Parameters); }
    void AdvancePlotX() override {}
    void DrawSegment(int) override {}
    void ShowClasses(const kirvo::FrequencyClasses& classes) override { classes_ = classes; }
    void ShowSummary(std::int16_t, std::uint8_t, const kirvo::PopulationSummary& summary) override {
        track->Record(simulation_.State, summary, classes_);
    }

    std::optional<kirvo::TheoryTrack> track;  // the run's track, from its beginning

private:
    const kirvo::Simulation& simulation_;
    kirvo::FrequencyClasses classes_;
};

// The figures of the run of texts, recorded apart from any window.
kirvo::TheoryFigures DirectFigures(const RunTexts& run) {
    kirvo::Simulation simulation;
    simulation.FixedSeed = run.Seed;
    TrackViews views(simulation);
    kirvo::RunSimulation(simulation,
                         {run.Demes.toStdString(), run.Size.toStdString(), run.Q.toStdString(),
                          run.Generations.toStdString()},
                         views);
    return views.track->Figures();
}

// The theory picture of figures as the core draws it, painted by hand on a
// white sheet at ratio in the windows' fonts of that ratio.
QImage DirectPicture(const kirvo::TheoryFigures& figures, qreal ratio) {
    QImage image(QSize(kirvo::drawing::kTheoryPictureWidth, kirvo::drawing::kTheoryPictureHeight) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    const kirvo::platform::QtTextMeasure fonts = kirvo::platform::TImage::FontsAt(ratio);
    kirvo::platform::PaintDrawing(painter, kirvo::drawing::TheoryDrawing(figures, ".", fonts), fonts);
    return image;
}

// image's pixels alone, whatever device-pixel ratio it carries (a PNG read back carries none).
QImage Argb(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    pixels.setDevicePixelRatio(1.0);
    return pixels;
}

// One picture the window showed, and when.
struct Shown {
    QString Description;  // its description
    qint64 At;            // ms since the run began
};

}  // namespace

class Unit3Test : public Unit1Fixture {
    Q_OBJECT
private slots:
    void beforeAnyRunSaysThereIsNone();
    void followsTheRunByTheClockAndEndsWithItsFigures();
    void openedAfterARunShowsThatRun();
    void copyPictureGivesThePicturesPixels();
    void saveAsWritesThePictureOrItsDrawing_data();
    void saveAsWritesThePictureOrItsDrawing();

private:
    void TypeRun(const RunTexts& run);
    QTemporaryDir dir_;
};

void Unit3Test::TypeRun(const RunTexts& run) {
    form_->UseSeed(run.Seed);
    SetTexts(run.Demes, run.Size, run.Q, run.Generations);
}

void Unit3Test::beforeAnyRunSaysThereIsNone() {
    QVERIFY(ShowMain());
    TForm3& theory = form_->TheoryWindow();
    QCOMPARE(theory.Image1->accessibleDescription(), QString(TForm3::kNoRun));
    // A run that fails before its plot begins leaves it so.
    Type(form_->Edit1, "abc");
    ClickRun();
    QCOMPARE(boxes_->Seen.size(), std::size_t{1});
    QCOMPARE(form_->TheoryWindow().Image1->accessibleDescription(), QString(TForm3::kNoRun));
}

void Unit3Test::followsTheRunByTheClockAndEndsWithItsFigures() {
    QVERIFY(ShowMain());
    TypeRun(kLongRun);
    form_->ShowTheoryWindow();
    TForm3& theory = form_->TheoryWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&theory));
    std::vector<Shown> shown;
    QElapsedTimer clock;
    connect(&theory, &TForm3::PictureShown, this,
            [&](const QString& description) { shown.push_back({description, clock.elapsed()}); });
    clock.start();
    form_->Button1Click();
    const qint64 runTime = clock.elapsed();
    QVERIFY(boxes_->Seen.empty());
    // The run's end: the track's figures, as the core gives them for the same run recorded apart.
    const kirvo::TheoryFigures figures = DirectFigures(kLongRun);
    QVERIFY(!shown.empty());
    QCOMPARE(shown.back().Description, QString::fromStdString(kirvo::drawing::TheoryDescription(figures, ".")));
    QCOMPARE(theory.Image1->accessibleDescription(), shown.back().Description);
    QCOMPARE(Argb(theory.Image1->Image()), Argb(DirectPicture(figures, theory.Image1->devicePixelRatioF())));
    // While it went, pictures of the run so far, each different from the one before.
    QVERIFY2(runTime >= 3 * TForm1::kTheoryInterval, qPrintable(QString("the run took only %1 ms").arg(runTime)));
    std::vector<Shown> during(shown.begin(), shown.end() - 1);
    QVERIFY2(during.size() >= 3, qPrintable(QString::number(during.size())));
    for (std::size_t i = 1; i < during.size(); ++i) QVERIFY(during[i].Description != during[i - 1].Description);
    // By the clock, not by the generation: no two pictures closer than the
    // interval (but for the run's beginning and end), so few in all.
    for (std::size_t i = 2; i < during.size(); ++i) {
        QVERIFY2(during[i].At - during[i - 1].At >= TForm1::kTheoryInterval,
                 qPrintable(QString("pictures at %1 and %2 ms").arg(during[i - 1].At).arg(during[i].At)));
    }
    QVERIFY(static_cast<qint64>(shown.size()) <= runTime / TForm1::kTheoryInterval + 3);
}

void Unit3Test::openedAfterARunShowsThatRun() {
    QVERIFY(ShowMain());
    TypeRun(kShortRun);
    ClickRun();
    form_->ShowTheoryWindow();
    TForm3& theory = form_->TheoryWindow();
    const kirvo::TheoryFigures figures = DirectFigures(kShortRun);
    QCOMPARE(theory.Image1->accessibleDescription(),
             QString::fromStdString(kirvo::drawing::TheoryDescription(figures, ".")));
    QVERIFY(QTest::qWaitForWindowExposed(&theory));
    QCOMPARE(Argb(theory.Image1->grab().toImage()), Argb(DirectPicture(figures, theory.Image1->devicePixelRatioF())));
}

void Unit3Test::copyPictureGivesThePicturesPixels() {
    QVERIFY(ShowMain());
    TypeRun(kShortRun);
    ClickRun();
    form_->ShowTheoryWindow();
    TForm3& theory = form_->TheoryWindow();
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(theory.Button1, Qt::LeftButton);
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(Argb(copied), Argb(DirectPicture(DirectFigures(kShortRun), theory.Image1->devicePixelRatioF())));
}

void Unit3Test::saveAsWritesThePictureOrItsDrawing_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");    // typed into the dialog
    QTest::addColumn<QString>("written"); // the file written
    QTest::newRow("png") << "PNG image (*.png)" << "theory" << "theory.png";
    QTest::newRow("svg") << "SVG drawing (*.svg)" << "theory" << "theory.svg";
    QTest::newRow("pdf by its suffix") << "PNG image (*.png)" << "theory.pdf" << "theory.pdf";
}

void Unit3Test::saveAsWritesThePictureOrItsDrawing() {
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(QString, written);
    QVERIFY(ShowMain());
    TypeRun(kShortRun);
    ClickRun();
    form_->ShowTheoryWindow();
    TForm3& theory = form_->TheoryWindow();
    const QString folder = dir_.filePath(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    bool answered = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        answer.stop();
        // The theory picture has no parts to choose from.
        QVERIFY(dialog->findChild<QWidget*>("pictureMenuPart") == nullptr);
        dialog->selectNameFilter(filter);
        auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(box != nullptr);
        box->setText(QDir(folder).filePath(name));
        QTest::keyClick(box, Qt::Key_Return);
        answered = true;
    });
    answer.start(50);
    QTest::mouseClick(theory.Button2, Qt::LeftButton);
    QVERIFY(answered);
    QVERIFY(boxes_->Seen.empty());
    QFile file(QDir(folder).filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto kind = kirvo::PictureWriter::KindOf(written);
    if (kind == kirvo::PictureWriter::Kind::Png) {
        // The screen's pixels: on a scaled screen ratio x ratio for each of the picture's.
        const qreal ratio = theory.Image1->devicePixelRatioF();
        QCOMPARE(QImage::fromData(bytes).size(), QSize(qRound(640 * ratio), qRound(560 * ratio)));
        QCOMPARE(Argb(QImage::fromData(bytes)), Argb(theory.Image1->Image()));
    } else if (kind == kirvo::PictureWriter::Kind::Svg) {
        QCOMPARE(bytes, kirvo::PictureWriter::Picture(*theory.Image1, kind, "Compare with Theory"));
        QVERIFY(bytes.contains("viewBox=\"0 0 640 560\""));
        QVERIFY(bytes.contains("<title>Compare with Theory</title>"));
    } else {
        // A PDF carries the time it was made: its pages and their size are what can be compared.
        QVERIFY(bytes.startsWith("%PDF"));
        QProcess pdfinfo;
        pdfinfo.start("pdfinfo", {file.fileName()});
        if (!pdfinfo.waitForFinished(30000)) QSKIP("pdfinfo (poppler-utils) is missing");
        const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
        // 640 x 560 pixels at 96 to the inch.
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+480 x 420 pts")), qPrintable(info));
    }
}

KIRVO_WINDOW_TEST_MAIN(Unit3Test)
#include "Unit3Test.moc"
