// The "Code for These Settings" window: its QR code, read back by a real
// reader (zbarimg) from the picture's pixels, is the link to the page with
// the main window's four texts and no seed; the link is the text in its box
// and on the clipboard after Copy Link; the page's address comes from the
// environment's KIRVO_WEB_ADDRESS, and the two lines under the code say
// when other devices cannot open it; the code follows the boxes each time
// the menu shows it.
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "PictureMenu.h"
#include "PlatformTestMain.h"
#include "QrCodeDrawing.h"
#include "Unit1Fixture.h"
#include "Unit6.h"

using kirvo::TForm6;

namespace {

// What zbarimg reads from the picture of image, written as a PNG; empty when it reads nothing.
QString ReadCode(const QImage& image) {
    QTemporaryDir folder;
    const QString path = folder.filePath("code.png");
    if (!image.save(path)) return "not saved";
    QProcess reader;
    reader.start("zbarimg", {"--raw", "-q", path});
    if (!reader.waitForFinished(30000)) return "zbarimg hung";
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

}  // namespace

class Unit6Test : public Unit1Fixture {
    Q_OBJECT
private slots:
    void codeReadsAsTheLink_data();
    void codeReadsAsTheLink();
    void codeFollowsTheBoxes();

private:
    // Chooses "Show Code for These Settings" as the menu does; the window it shows.
    TForm6& ShowCode();
};

TForm6& Unit6Test::ShowCode() {
    auto* menu = form_->findChild<kirvo::PictureMenu*>();
    if (menu != nullptr) menu->ShowCode();
    TForm6& code = form_->CodeWindow();
    // A refused link leaves the window as it was, hidden.
    if (code.isVisible() && !QTest::qWaitForWindowExposed(&code)) qWarning() << "the code window never showed";
    return code;
}

void Unit6Test::codeReadsAsTheLink_data() {
    QTest::addColumn<QByteArray>("address");  // the environment's; empty: unset, the build's
    QTest::addColumn<bool>("note");           // whether the lines under the code say it cannot be opened elsewhere
    QTest::newRow("a school's https page") << QByteArray("https://school.example/kirvo/") << false;
    QTest::newRow("a plain http page") << QByteArray("http://10.0.0.5:8000/index.html") << false;
    QTest::newRow("a file page") << QByteArray("file:///media/usb/kirvo-simulation.html") << true;
    QTest::newRow("the build's address") << QByteArray() << !QByteArray(KIRVO_WEB_ADDRESS).startsWith("http");
}

void Unit6Test::codeReadsAsTheLink() {
    QFETCH(QByteArray, address);
    QFETCH(bool, note);
    if (QStandardPaths::findExecutable("zbarimg").isEmpty()) {
        QSKIP("zbarimg (Debian zbar-tools) is missing: scripts/test installs it");
    }
    if (address.isEmpty()) {
        qunsetenv("KIRVO_WEB_ADDRESS");
    } else {
        qputenv("KIRVO_WEB_ADDRESS", address);
    }
    const QString page = address.isEmpty() ? QString(KIRVO_WEB_ADDRESS) : QString::fromUtf8(address);
    QVERIFY(ShowMain());
    SetTexts("12", "34", "0.25", "150");
    TForm6& code = ShowCode();
    QVERIFY(code.isVisible());
    const QString link = page + "#demes=12&size=34&initial-q=0.25&generations=150";
    QCOMPARE(QString::fromStdString(code.Link()), link);
    QCOMPARE(ReadCode(code.Image1->Image()), link);
    QCOMPARE(code.Edit1->text(), link);
    QVERIFY(code.Edit1->isReadOnly());
    QCOMPARE(code.Image1->accessibleDescription(), QString(TForm6::kCodeDescription) + link);
    const auto lines = kirvo::drawing::CodeAddressNote(page.toStdString(), kirvo::drawing::CodeNoteFor::Desktop);
    QCOMPARE(code.Label1->Caption().toStdString(), lines[0]);
    QCOMPARE(code.Label2->Caption().toStdString(), lines[1]);
    QCOMPARE(!code.Label1->Caption().isEmpty() && !code.Label2->Caption().isEmpty(), note);
    QCOMPARE(code.Label1->Caption().isEmpty() && code.Label2->Caption().isEmpty(), !note);
    QTest::mouseClick(code.Button1, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), link);
    QVERIFY(boxes_->Seen.empty());
}

void Unit6Test::codeFollowsTheBoxes() {
    qunsetenv("KIRVO_WEB_ADDRESS");
    QVERIFY(ShowMain());
    SetTexts("12", "34", "0.25", "150");
    TForm6& code = ShowCode();
    const std::string first = code.Link();
    // In a German window Initial Q is typed with a comma and travels with a point.
    QLocale::setDefault(kCommaLocale);
    TForm1 german;
    german.Edit1->setText("7");
    german.Edit3->setText("0,4");
    german.CodeWindow().ShowSettings();
    QVERIFY2(german.CodeWindow().Link().find("#demes=7&") != std::string::npos, german.CodeWindow().Link().c_str());
    QVERIFY2(german.CodeWindow().Link().find("&initial-q=0.4&") != std::string::npos, german.CodeWindow().Link().c_str());
    QLocale::setDefault(kPointLocale);
    // The code is the boxes' as they are when the menu shows it.
    code.close();
    Type(form_->Edit1, "99");
    TForm6& again = ShowCode();
    QCOMPARE(&again, &code);
    QVERIFY(code.Link() != first);
    QVERIFY(code.Link().find("#demes=99&") != std::string::npos);
    QCOMPARE(code.Edit1->text().toStdString(), code.Link());
    // A link too long for any QR code is refused in the error box and the code stays.
    const std::string shown = code.Link();
    form_->Edit2->setText(QString(4000, '7'));
    code.close();
    ShowCode();
    QCOMPARE(boxes_->Seen.size(), std::size_t{1});
    QCOMPARE(code.Link(), shown);
}

KIRVO_WINDOW_TEST_MAIN(Unit6Test)
#include "Unit6Test.moc"
