// Buttons: keyboard presses, and a failing click command reported in the
// error box with the program going on.
#include <QSet>
#include <QTest>

#include <cfenv>

#include "ErrorBoxWatcher.h"
#include "PlatformTestMain.h"
#include "SimulationError.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"

using kirvo::platform::FormLayout;
using kirvo::platform::TApplication;
using kirvo::platform::TButton;
using kirvo::platform::TForm;

namespace {

FormLayout ButtonLayout() { return {"Buttons", 30, 30, 400, 200, QSize(300, 100)}; }

}  // namespace

class TButtonTest : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void failingCommandIsReportedAndProgramGoesOn();
    void disabledButtonLooksDisabled_data();
    void disabledButtonLooksDisabled();
};

void TButtonTest::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
}

void TButtonTest::keys() {
    QFETCH(int, key);
    QFETCH(int, clicks);
    TForm form(ButtonLayout());
    auto* run = new TButton(form.Client(), QRect(24, 36, 75, 25), "Run");
    auto* help = new TButton(form.Client(), QRect(152, 36, 75, 25), "Help");
    int runs = 0;
    int helps = 0;
    run->SetOnClick([&runs] { ++runs; });
    help->SetOnClick([&helps] { ++helps; });
    form.SetTabOrder({run, help});
    form.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), run);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(runs, clicks);
    QCOMPARE(helps, 0);
    QVERIFY(form.isVisible());
}

void TButtonTest::failingCommandIsReportedAndProgramGoesOn() {
    TForm form(ButtonLayout());
    auto* run = new TButton(form.Client(), QRect(24, 36, 75, 25), "Run");
    int runs = 0;
    bool fail = true;
    run->SetOnClick([&] {
        ++runs;
        if (fail) {
            std::feraiseexcept(FE_DIVBYZERO);
            throw kirvo::SimulationError("'abc' is not a valid integer value");
        }
    });
    form.SetTabOrder({run});
    form.ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    ErrorBoxWatcher watcher;
    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(watcher.Seen.size(), std::size_t{1});
    QCOMPARE(watcher.Seen.front().Title, TApplication::Title());
    QCOMPARE(watcher.Seen.front().Text, QStringLiteral("'abc' is not a valid integer value."));
    QCOMPARE(watcher.Seen.front().FloatingPointFlags, 0);
    QTRY_COMPARE(QApplication::activeWindow(), &form);

    fail = false;
    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(runs, 2);
    QCOMPARE(watcher.Seen.size(), std::size_t{1});
}

void TButtonTest::disabledButtonLooksDisabled_data() {
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("ownDisabled");  // whether the palette has a disabled text colour of its own
    QTest::newRow("light, set for every state") << QColor(239, 239, 239) << QColor(Qt::black) << false;
    QTest::newRow("dark, set for every state") << QColor(53, 53, 53) << QColor(Qt::white) << false;
    QTest::newRow("high contrast, set for every state") << QColor(Qt::black) << QColor(Qt::white) << false;
    QTest::newRow("dark with its own disabled text") << QColor(53, 53, 53) << QColor(Qt::white) << true;
}

void TButtonTest::disabledButtonLooksDisabled() {
    QFETCH(QColor, face);
    QFETCH(QColor, text);
    QFETCH(bool, ownDisabled);
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) palette.setColor(role, face);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, text);
    const QColor ownGrey(128, 128, 128);
    if (ownDisabled) palette.setColor(QPalette::Disabled, QPalette::ButtonText, ownGrey);
    QApplication::setPalette(palette);
    TForm form(ButtonLayout());
    auto* enabled = new TButton(form.Client(), QRect(24, 36, 75, 25), "Stop");
    auto* disabled = new TButton(form.Client(), QRect(152, 36, 75, 25), "Stop");
    disabled->setEnabled(false);
    const QImage on = enabled->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage off = disabled->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QApplication::setPalette(before);
    // The inside of the button, away from its outline: the text's ink.
    const QRect inside = on.rect().adjusted(6, 6, -6, -6);
    QSet<QRgb> onInk, offInk;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            onInk.insert(on.pixel(x, y));
            offInk.insert(off.pixel(x, y));
        }
    }
    // The enabled text is written in the text colour, the disabled one never is, but it is there.
    QVERIFY(onInk.contains(text.rgb()));
    QVERIFY(!offInk.contains(text.rgb()));
    QVERIFY(offInk.size() > 1);
    if (ownDisabled) QVERIFY(offInk.contains(ownGrey.rgb()));
}

KIRVO_WINDOW_TEST_MAIN(TButtonTest)
#include "TButtonTest.moc"
