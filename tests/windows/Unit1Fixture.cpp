/*
 * Gives each test a fresh main window and works it with real key and mouse events. The tests call
 * ShowMain first, then type and click, and read the outcome back through the label and chart
 * helpers.
 */
#include "Unit1Fixture.h"

#include <QCoreApplication>
#include <QTest>

void Unit1Fixture::initTestCase() { QLocale::setDefault(kPointLocale); }

void Unit1Fixture::init() {
    // Comes before the windows are made, because the main window reads its decimal separator then.
    QLocale::setDefault(kPointLocale);
    boxes_ = std::make_unique<ErrorBoxWatcher>();
    form_ = std::make_unique<TForm1>();
    help_ = std::make_unique<TForm2>();
    form_->UseHelpWindow(*help_);
}

void Unit1Fixture::cleanup() {
    help_.reset();
    form_.reset();
    boxes_.reset();
    // A test may have left a comma locale behind.
    QLocale::setDefault(kPointLocale);
}

bool Unit1Fixture::ShowMain() {
    form_->ShowAndActivate();
    // A timeout is only reported as false; the caller has to verify it.
    if (!QTest::qWaitForWindowActive(form_.get())) {
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

// Replaces the box's whole text; an empty text just leaves it cleared.
void Unit1Fixture::Type(TEdit* box, const QString& text) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QCOMPARE(box->text(), text);
}

void Unit1Fixture::SetTexts(const QString& demes, const QString& size, const QString& q, const QString& generations) {
    Type(form_->Edit1, demes);
    Type(form_->Edit2, size);
    Type(form_->Edit3, q);
    Type(form_->Edit4, generations);
}

void Unit1Fixture::ClickRun() { QTest::mouseClick(form_->Button1, Qt::LeftButton); }

// Joins the four captions with bars, so four empty ones give "|||".
QString Unit1Fixture::Labels() const {
    return QStringList{form_->Label1->Caption(), form_->Label2->Caption(), form_->Label3->Caption(),
                       form_->Label4->Caption()}
        .join(QLatin1Char('|'));
}

QStringList Unit1Fixture::ChartLabels() const {
    QStringList labels;
    for (int i = 0; i < form_->Series1->Count(); ++i) {
        labels << form_->Series1->Label(i);
    }
    return labels;
}

std::vector<double> Unit1Fixture::ChartValues() const {
    std::vector<double> values;
    for (int i = 0; i < form_->Series1->Count(); ++i) {
        values.push_back(form_->Series1->YValue(i));
    }
    return values;
}
