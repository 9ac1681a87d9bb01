// The width tables (drawing/FontWidths.cpp) measure every text the windows
// write as Qt does, so the web page lays out what the windows lay out: at
// ratio 1 the window face is the bitmap font, at ratio 2 the scalable one.
#include <QLocale>
#include <QTest>

#include <string>
#include <vector>

#include "ChartAxis.h"
#include "DistributionChart.h"
#include "FontWidthCodes.h"
#include "NumberTexts.h"
#include "PlatformTestMain.h"
#include "PlotFrameDrawing.h"
#include "PoolDrawing.h"
#include "ReferenceCases.h"
#include "QtTextMeasure.h"
#include "TApplication.h"
#include "TChart.h"
#include "WidthTableMeasure.h"
#include "WindowLayouts.h"

using kirvo::drawing::Face;

namespace {

// UTF-8 of code point code.
std::string Utf8(char32_t code) { return QString::fromUcs4(&code, 1).toStdString(); }

// Every single character and every pair of the tables' characters.
std::vector<std::string> CharactersAndPairs() {
    std::vector<std::string> texts;
    for (const char32_t a : kMeasuredCodes) {
        texts.push_back(Utf8(a));
        for (const char32_t b : kMeasuredCodes) texts.push_back(Utf8(a) + Utf8(b));
    }
    return texts;
}

// The texts the window face writes: captions, box texts, help lines, the
// plot's texts and numbers, summary values.
std::vector<std::string> WindowTexts() {
    std::vector<std::string> texts{"Generations", "Q", "1", "0.5", "0,5", "0.905020352781547", "0,905020352781547",
                                   "2.77555756156289E-17", "1.1E-5"};
    for (const auto* window : {&kirvo::drawing::MainWindowLayout(), &kirvo::drawing::HelpWindowLayout()}) {
        for (const auto& control : window->Controls) texts.emplace_back(control.Text);
    }
    for (int g = 0; g <= 32767; ++g) texts.push_back(kirvo::IntToText(g));
    return texts;
}

// The texts the chart face writes: title, axis titles, class labels, value labels.
std::vector<std::string> ChartTexts() {
    const kirvo::drawing::ChartLook look = kirvo::drawing::DistributionChartLook();
    std::vector<std::string> texts{look.Title.front(), look.Left.Caption, look.Bottom.Caption};
    const std::array<double, kirvo::kClassCount> counts{};
    for (const char* separator : {".", ","}) {
        for (const auto& point : kirvo::drawing::ClassPoints(counts, separator)) texts.push_back(point.Label);
    }
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German), QLocale(QLocale::French)}) {
        const auto format = kirvo::platform::NumberFormatOf(locale);
        for (int k = -200; k <= 12000; ++k) texts.push_back(kirvo::drawing::FormatAxisValue(k * 0.25, format));
    }
    return texts;
}

// The texts of drawing as "words@left,top,width,height", one a line.
QString TextsOf(const kirvo::drawing::Drawing& drawing) {
    QString texts;
    for (const auto& op : drawing) {
        if (const auto* text = std::get_if<kirvo::drawing::Text>(&op)) {
            texts += QStringLiteral("%1@%2,%3,%4,%5\n").arg(QString::fromStdString(text->Words)).arg(text->Area.Left)
                         .arg(text->Area.Top).arg(text->Area.Width).arg(text->Area.Height);
        }
    }
    return texts;
}

// A class's runs of three parameter sets, replayed, with the chain beside
// them: the pooled picture wraps its sentences where their widths say.
const kirvo::ClassPool& ClassOfThreeSets() {
    static const kirvo::ClassPool pool = [] {
        kirvo::ClassPool p("https://s.example/#demes=10&size=20&initial-q=0.5&generations=100&seed=1\n"
                           "https://s.example/#demes=20&size=50&initial-q=0.123456789&generations=300&seed=2\n"
                           "https://s.example/#demes=4&size=3&initial-q=0.75&generations=30&seed=3\n",
                           ",");
        p.Run(1);
        return p;
    }();
    return pool;
}

// The chart, plot frame and pooled picture cases laid out with measure, texts only.
QString Layouts(const kirvo::drawing::TextMeasure& measure) {
    using namespace kirvo::drawing;
    QString all;
    for (const ChartCase& c : kChartCases) {
        for (const int width : {257, 180, 120}) {
            const ChartInput input = DistributionChartInput(c.Counts, ",", width, 385, {!c.Zoomed, c.LeftMinimum, c.LeftMaximum},
                                                            {!c.Zoomed, c.BottomMinimum, c.BottomMaximum}, kWhite, NumberFormat{});
            all += TextsOf(ChartDrawing(input, measure).Operations());
        }
    }
    for (const FrameCase& f : kFrameCases) all += TextsOf(PlotFrameDrawing(f.Generations, f.One, f.Half, measure));
    all += TextsOf(PoolDrawing(ClassOfThreeSets(), measure));
    return all;
}

}  // namespace

class FontWidthsTest : public QObject {
    Q_OBJECT
private slots:
    void tablesMeasureAsQt_data();
    void tablesMeasureAsQt();
    void layoutsFromTablesAreQtLayouts();
};

void FontWidthsTest::tablesMeasureAsQt_data() {
    QTest::addColumn<int>("face");
    QTest::newRow("window") << static_cast<int>(Face::Window);
    QTest::newRow("chart") << static_cast<int>(Face::Chart);
}

void FontWidthsTest::tablesMeasureAsQt() {
    QFETCH(int, face);
    const auto which = static_cast<Face>(face);
    using kirvo::platform::TApplication;
    const QFont windowFont = TApplication::WindowFont();
    const bool bitmap = QFontInfo(windowFont).family() == QStringLiteral("MS Sans Serif");
    QCOMPARE(bitmap, qApp->devicePixelRatio() == 1.0);
    const kirvo::drawing::WidthTableMeasure table(bitmap ? kirvo::drawing::WindowFace::Bitmap
                                                         : kirvo::drawing::WindowFace::Scalable);
    const kirvo::platform::QtTextMeasure qt(windowFont, kirvo::platform::TChart::ChartFont());
    QCOMPARE(table.LineHeight(which), qt.LineHeight(which));
    QCOMPARE(table.Ascent(which), qt.Ascent(which));
    std::vector<std::string> texts = CharactersAndPairs();
    for (const auto& more : {WindowTexts(), ChartTexts()}) texts.insert(texts.end(), more.begin(), more.end());
    int differing = 0;
    QString first;
    for (const std::string& text : texts) {
        if (table.Advance(which, text) == qt.Advance(which, text)) continue;
        if (differing++ == 0) {
            first = QStringLiteral("\"%1\": table %2, Qt %3").arg(QString::fromStdString(text))
                        .arg(table.Advance(which, text)).arg(qt.Advance(which, text));
        }
    }
    QCOMPARE(first, QString());
    QCOMPARE(differing, 0);
}

void FontWidthsTest::layoutsFromTablesAreQtLayouts() {
    const QFont windowFont = kirvo::platform::TApplication::WindowFont();
    const bool bitmap = QFontInfo(windowFont).family() == QStringLiteral("MS Sans Serif");
    const kirvo::drawing::WidthTableMeasure table(bitmap ? kirvo::drawing::WindowFace::Bitmap
                                                         : kirvo::drawing::WindowFace::Scalable);
    const kirvo::platform::QtTextMeasure qt(windowFont, kirvo::platform::TChart::ChartFont());
    QCOMPARE(Layouts(table), Layouts(qt));
}

KIRVO_WINDOW_TEST_MAIN(FontWidthsTest)
#include "FontWidthsTest.moc"
