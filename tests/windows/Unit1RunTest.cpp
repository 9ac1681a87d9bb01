// The Run command: the boxes' texts as parameters, when a run ends, and the
// summary line and chart that follow the demes.
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "NumberTexts.h"
#include "PixelChecks.h"
#include "TApplication.h"
#include "Unit1Fixture.h"
#include "PlatformTestMain.h"

class Unit1RunTest : public Unit1Fixture {
    Q_OBJECT
private slots:
    void boxesGoToTheirParameters();
    void runEnds_data();
    void runEnds();
    void summaryAndChartFollowTheDemes();
    void defaultsRunToLimitOrUntilAllFixed();
};

void Unit1RunTest::boxesGoToTheirParameters() {
    QVERIFY(ShowMain());
    // A blank before the digits is taken, "$14" is hexadecimal 20, blanks around a real are taken.
    SetTexts(" 7", "$14", " 1.5 ", "9");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    const kirvo::RunParameters& p = form_->Simulation().Parameters;
    QCOMPARE(int{p.DemeCount}, 7);
    QCOMPARE(int{p.DemeSize}, 20);
    QCOMPARE(p.InitialQ, 1.5);
    QCOMPARE(int{p.Generations}, 9);
    // The boxes keep what was typed.
    QCOMPARE(form_->Edit1->text(), QStringLiteral(" 7"));
    QCOMPARE(form_->Edit3->text(), QStringLiteral(" 1.5 "));
}

void Unit1RunTest::runEnds_data() {
    QTest::addColumn<QString>("demes");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("generations");
    QTest::addColumn<QString>("labels");  // Label1|Label2|Label3|Label4 after the run
    QTest::addColumn<int>("fullClass");   // the chart bar holding every deme
    // Above 1 every deme is fixed in generation 1 and the run stops there.
    QTest::newRow("all fixed at once") << "10" << "1.5" << "100" << "1|10|1|0" << 10;
    QTest::newRow("all lost at once") << "7" << "-0.2" << "100" << "1|7|0|0" << 0;
    QTest::newRow("one deme fixed") << "1" << "1.5" << "100" << "1|1|1|0" << 10;
    QTest::newRow("all hundred demes") << "100" << "2" << "50" << "1|100|1|0" << 10;
    // Demes starting at 0 or 1 are never counted as fixed: the run lasts its limit.
    QTest::newRow("start at 0") << "10" << "0" << "37" << "37|0|0|0" << 0;
    QTest::newRow("start at 1") << "4" << "1" << "12" << "12|0|1|0" << 10;
    QTest::newRow("one generation") << "3" << "1" << "1" << "1|0|1|0" << 10;
}

void Unit1RunTest::runEnds() {
    QFETCH(QString, demes);
    QFETCH(QString, q);
    QFETCH(QString, generations);
    QFETCH(QString, labels);
    QFETCH(int, fullClass);
    QVERIFY(ShowMain());
    SetTexts(demes, "20", q, generations);
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    QCOMPARE(Labels(), labels);
    QCOMPARE(form_->Label1->width(), QFontMetrics(TApplication::WindowFont()).horizontalAdvance(form_->Label1->Caption()));
    QCOMPARE(form_->Label1->pos(), QPoint(88, 496));
    QCOMPARE(ChartLabels(), QStringList({"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}));
    const std::vector<double> values = ChartValues();
    for (int j = 0; j < 11; ++j) {
        QCOMPARE(form_->Series1->XValue(j), double(j));
        QCOMPARE(values[std::size_t(j)], j == fullClass ? demes.toDouble() : 0.0);
        QCOMPARE(form_->Series1->Colour(j), kRed);
    }
}

void Unit1RunTest::summaryAndChartFollowTheDemes() {
    QVERIFY(ShowMain());
    SetTexts("10", "20", "0.5", "1");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    const kirvo::Simulation& sim = form_->Simulation();
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    // Every deme started at 0.5, so the fixed ones are those now at 0 or 1.
    int atEnds = 0;
    long double sum = 0;
    std::vector<double> classes(11, 0.0);
    for (std::size_t i = 1; i <= 10; ++i) {
        const double q = sim.State.Q[i];
        atEnds += q == 0.0 || q == 1.0 ? 1 : 0;
        sum += q;
        // Class 0 holds Q = 0, class j the demes with j - 1 < 10 Q <= j.
        classes[static_cast<std::size_t>(std::ceil(10.0L * q))] += 1.0;
    }
    QCOMPARE(form_->Label2->Caption(), QString::number(atEnds));
    QVERIFY(std::abs(static_cast<double>(sum / 10) - sim.Summary.AverageQ) < 1e-12);
    const std::string point = form_->DecimalSeparator().toStdString();
    QCOMPARE(form_->Label3->Caption(), QString::fromStdString(kirvo::RealToText(sim.Summary.AverageQ, point)));
    QCOMPARE(form_->Label4->Caption(), QString::fromStdString(kirvo::RealToText(sim.Summary.Fst, point)));
    QVERIFY(form_->Label3->Caption().toDouble() > 0.0 && form_->Label3->Caption().toDouble() < 1.0);
    QCOMPARE(ChartValues(), classes);
}

void Unit1RunTest::defaultsRunToLimitOrUntilAllFixed() {
    QVERIFY(ShowMain());
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    const int generation = form_->Label1->Caption().toInt();
    const int fixed = form_->Label2->Caption().toInt();
    QVERIFY2(generation == 100 || (generation < 100 && fixed == 10), qPrintable(Labels()));
    QVERIFY(fixed <= 10);
    QCOMPARE(int{form_->Simulation().State.Generation}, generation);
    double demes = 0;
    for (double v : ChartValues()) {
        demes += v;
    }
    QCOMPARE(demes, 10.0);
}

KIRVO_WINDOW_TEST_MAIN(Unit1RunTest)
#include "Unit1RunTest.moc"
