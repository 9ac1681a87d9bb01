// Error boxes with long messages: the text wraps at about 60 % of the
// screen's width and the box fits the screen; a quoted text of thousands of
// characters shows its beginning and end around an ellipsis, and its box comes
// up at once even for a 1 MB paste; pasting, running and clearing again and
// again keeps the memory bounded. A screen reader reads the message without
// the invisible breaks that let its long words wrap.
#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <memory>

#include "PlatformTestMain.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

using kirvo::TForm1;
using kirvo::TForm2;
using kirvo::platform::TApplication;

namespace {

// Longest time from the click on Run to the error box on the screen,
// milliseconds; the sanitizer build (Debug, instrumented) runs about ten
// times slower, and the limit is the Release build's.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kBoxDelayLimit = 5000;
#else
constexpr qint64 kBoxDelayLimit = 500;
#endif
// Most the resident memory may grow from the first paste-run-clear cycle to the last, bytes.
constexpr long kMemoryGrowthLimit = 8L << 20;
// A paste of 1 MB.
constexpr qsizetype kPasteLength = 1 << 20;

// What one error box looked like.
struct SeenBox {
    QString Text;        // the text shown
    QRect Frame;         // the box on the screen
    QRect TextArea;      // its text label, in box coordinates
    int LineHeight = 0;  // height of one line of its text
    int LeastTextWidth = 0;  // the width its text label asks for at least
    qint64 Delay = 0;    // milliseconds from Start() to the box
    QString ReadOut;     // its text label's name to assistive technology
};

// Polls for error boxes, records them and presses OK.
class BoxRecorder : public QObject {
public:
    BoxRecorder() {
        poll_.setInterval(2);
        connect(&poll_, &QTimer::timeout, this, &BoxRecorder::Poll);
        poll_.start();
        clock_.start();
    }
    void Start() { clock_.restart(); }
    std::vector<SeenBox> Seen;

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        Seen.push_back({box->text(), box->frameGeometry(), label != nullptr ? label->geometry() : QRect(),
                        label != nullptr ? label->fontMetrics().height() : 0, label != nullptr ? label->minimumWidth() : 0,
                        clock_.elapsed(), ReadOut(label)});
        box->button(QMessageBox::Ok)->click();
    }

    static QString ReadOut(const QLabel* label) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label));
        return face != nullptr ? face->text(QAccessible::Name) : QString();
    }

    QTimer poll_;
    QElapsedTimer clock_;
};

// Resident set size of this process, bytes.
long ResidentBytes() {
    // Memory freed but kept by the allocator for later use counts as resident
    // until it is handed back; what stays after that is memory still held.
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4096 : 0;
}

QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

}  // namespace

class ErrorBoxLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void boxText_data();
    void boxText();
    void cutAndBreaksKeepCharactersWhole();
    void screenReaderReadsWordsWhole();
    void longTextWrapsAndFits_data();
    void longTextWrapsAndFits();
    void megabytePasteShowsAtOnce();
    void pastingAgainAndAgainKeepsMemoryBounded();

private:
    void RunWith(const QString& demes);

    std::unique_ptr<BoxRecorder> boxes_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TForm2> help_;
};

void ErrorBoxLayoutTest::init() {
    boxes_ = std::make_unique<BoxRecorder>();
    form_ = std::make_unique<TForm1>();
    help_ = std::make_unique<TForm2>();
    form_->UseHelpWindow(*help_);
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void ErrorBoxLayoutTest::cleanup() {
    help_.reset();
    form_.reset();
    boxes_.reset();
}

void ErrorBoxLayoutTest::RunWith(const QString& demes) {
    form_->Edit1->setText(demes);
    boxes_->Start();
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
}

void ErrorBoxLayoutTest::boxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    const QString x400(400, QLatin1Char('x'));
    const QString tail = QStringLiteral("' is not a valid integer value.");
    const QString y5000(5000, QLatin1Char('y'));
    QTest::newRow("short, full stop added") << "Invalid floating point operation" << "Invalid floating point operation.";
    QTest::newRow("short quoted text kept whole") << "'abc' is not a valid integer value" << "'abc' is not a valid integer value.";
    QTest::newRow("long word broken invisibly, not cut")
        << "'" + x400 + "' is not a valid integer value"
        << "'" + QString(39, 'x') + QChar(0x200B) + QString(40, 'x') + QChar(0x200B) + QString(40, 'x') + QChar(0x200B) +
               QString(40, 'x') + QChar(0x200B) + QString(40, 'x') + QChar(0x200B) + QString(40, 'x') + QChar(0x200B) +
               QString(40, 'x') + QChar(0x200B) + QString(40, 'x') + QChar(0x200B) + QString(40, 'x') + QChar(0x200B) +
               QString(40, 'x') + QChar(0x200B) + "x' is not a valid integer value.";
    QTest::newRow("thousands of characters: beginning and end around an ellipsis")
        << "'" + y5000 + "' is not a valid integer value"
        << "'" + QString(249, 'y') + QString::fromUtf8(" \u2026 ") + QString(250 - tail.size(), 'y') + tail;
}

void ErrorBoxLayoutTest::boxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QString expected = shown;
    // The 5000-character case: the expected text also gets its invisible breaks.
    if (message.size() > 1000) {
        expected.clear();
        int word = 0;
        for (const QChar c : shown) {
            word = c.isSpace() ? 0 : word + 1;
            if (word > 40) {
                expected += QChar(0x200B);
                word = 1;
            }
            expected += c;
        }
    }
    QCOMPARE(TApplication::BoxText(message), expected);
    // Without the invisible breaks, the text is the message's own beginning and end.
    QString visible = TApplication::BoxText(message);
    visible.remove(QChar(0x200B));
    QVERIFY(visible.startsWith(message.left(200)));
    QVERIFY(visible.endsWith(message.right(200)) || visible.endsWith(message.right(200) + "."));
}

void ErrorBoxLayoutTest::cutAndBreaksKeepCharactersWhole() {
    // Characters outside the basic plane take two UTF-16 units; neither the
    // ellipsis nor a break may fall between them.
    for (const QString& prefix : {QStringLiteral("'"), QStringLiteral("'x")}) {
        const QString shown = TApplication::BoxText(prefix + QString::fromUtf8("\U0001F600").repeated(700) + "' is not a valid integer value");
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown.at(i).isHighSurrogate()) QVERIFY2(i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate(), qPrintable(prefix));
            if (shown.at(i).isLowSurrogate()) QVERIFY2(i > 0 && shown.at(i - 1).isHighSurrogate(), qPrintable(prefix));
        }
        QVERIFY(shown.contains(QString::fromUtf8("\u2026")));
    }
}

void ErrorBoxLayoutTest::screenReaderReadsWordsWhole() {
    RunWith(QString(400, QLatin1Char('x')));
    QCOMPARE(boxes_->Seen.size(), std::size_t{1});
    const SeenBox& box = boxes_->Seen.front();
    QVERIFY(box.Text.contains(QChar(0x200B)));
    QString words = box.Text;
    words.remove(QChar(0x200B));
    QCOMPARE(box.ReadOut, words);
}

void ErrorBoxLayoutTest::longTextWrapsAndFits_data() {
    QTest::addColumn<QString>("demes");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("short") << "abc" << false;
    QTest::newRow("400 characters, one word") << QString(400, 'x') << true;
    QTest::newRow("400 characters, words") << QString("word ").repeated(80) << true;
    QTest::newRow("20000 characters") << QString(20000, 'z') << true;
}

void ErrorBoxLayoutTest::longTextWrapsAndFits() {
    QFETCH(QString, demes);
    QFETCH(bool, wraps);
    RunWith(demes);
    QCOMPARE(boxes_->Seen.size(), std::size_t{1});
    const SeenBox& box = boxes_->Seen.front();
    QVERIFY2(Screen().contains(box.Frame), qPrintable(QString("box %1,%2 %3x%4").arg(box.Frame.x()).arg(box.Frame.y())
                                                           .arg(box.Frame.width()).arg(box.Frame.height())));
    QVERIFY(box.TextArea.width() <= TApplication::ErrorBoxTextWidth());
    // The text is not squeezed below the width it wrapped at, nor cut by the box's edge.
    QVERIFY(box.TextArea.width() >= box.LeastTextWidth);
    QVERIFY(box.TextArea.right() < box.Frame.width());
    QVERIFY(box.TextArea.height() >= box.LineHeight);
    QCOMPARE(box.TextArea.height() >= 2 * box.LineHeight, wraps);
    if (wraps) {
        // Wrapped at about 60 % of the screen, not in a narrow column.
        QVERIFY(box.TextArea.width() >= TApplication::ErrorBoxTextWidth() * 3 / 4);
    }
}

void ErrorBoxLayoutTest::megabytePasteShowsAtOnce() {
    // Pasted and shown in the box; then Run is pressed, which takes the focus
    // from the box. Qt's line edit needs about half a second for each repaint
    // of a 1 MB line, which the press causes before the click: the time is
    // taken from the click, where the program's own work starts.
    form_->Edit1->setFocus();
    QGuiApplication::clipboard()->setText("'" + QString(kPasteLength, '7'));
    form_->Edit1->selectAll();
    form_->Edit1->paste();
    QTest::mousePress(form_->Button1, Qt::LeftButton);
    QCoreApplication::processEvents();
    boxes_->Start();
    QTest::mouseRelease(form_->Button1, Qt::LeftButton);
    QCOMPARE(boxes_->Seen.size(), std::size_t{1});
    const SeenBox& box = boxes_->Seen.front();
    qInfo("error box %lld ms after the click", static_cast<long long>(box.Delay));
    QVERIFY2(box.Delay <= kBoxDelayLimit, qPrintable(QString("box after %1 ms").arg(box.Delay)));
    QVERIFY(box.Text.contains(QString::fromUtf8("\u2026")));
    QVERIFY(box.Text.endsWith(QStringLiteral("' is not a valid integer value.")));
    QVERIFY(Screen().contains(box.Frame));
}

void ErrorBoxLayoutTest::pastingAgainAndAgainKeepsMemoryBounded() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer keeps freed memory in quarantine: resident memory says nothing here");
#endif
    QGuiApplication::clipboard()->setText(QString(kPasteLength, '8') + "x");
    std::vector<long> resident;
    for (int cycle = 0; cycle < 4; ++cycle) {
        form_->Edit1->setFocus();
        form_->Edit1->selectAll();
        form_->Edit1->paste();
        boxes_->Start();
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        form_->Edit1->selectAll();
        form_->Edit1->del();
        QCoreApplication::processEvents();
        QCOMPARE(form_->Edit1->text(), QString());
        resident.push_back(ResidentBytes());
    }
    QCOMPARE(boxes_->Seen.size(), std::size_t{4});
    qInfo("resident memory after each cycle: %.1f, %.1f, %.1f, %.1f MB", static_cast<double>(resident[0]) / 1048576.0,
          static_cast<double>(resident[1]) / 1048576.0, static_cast<double>(resident[2]) / 1048576.0,
          static_cast<double>(resident[3]) / 1048576.0);
    QVERIFY2(resident.back() - resident.front() <= kMemoryGrowthLimit,
             qPrintable(QString("resident memory grew by %1 MB over three cycles")
                            .arg(static_cast<double>(resident.back() - resident.front()) / 1048576.0, 0, 'f', 1)));
    // Small edits stay undoable.
    form_->Edit1->insert(QStringLiteral("25"));
    form_->Edit1->undo();
    QCOMPARE(form_->Edit1->text(), QString());
}

KIRVO_WINDOW_TEST_MAIN(ErrorBoxLayoutTest)
#include "ErrorBoxLayoutTest.moc"
