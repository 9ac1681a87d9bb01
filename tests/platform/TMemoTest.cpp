// Text boxes of many lines: Enter starts a new line and Tab moves on; a text
// file dropped on the box is added at its end, read as UTF-8, one file
// after another, and Undo takes a drop back; a file that cannot be read is
// named in the error box and leaves the text as it was.
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ErrorBoxWatcher.h"
#include "PlatformTestMain.h"
#include "TButton.h"
#include "TForm.h"
#include "TMemo.h"

using kirvo::platform::FormLayout;
using kirvo::platform::TButton;
using kirvo::platform::TForm;
using kirvo::platform::TMemo;

class TMemoTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enterStartsALineTabMovesOn();
    void droppedFilesLandAtTheEnd_data();
    void droppedFilesLandAtTheEnd();
    void undoTakesADropBack();
    void unreadableFileIsNamedAndChangesNothing();
    void loadFileReplacesTheText();

private:
    // A file of the test's folder holding bytes; its path.
    QString File(const QString& name, const QByteArray& bytes);
    // Drops the files at paths on the memo, as a file manager does.
    void Drop(const QStringList& paths);

    QTemporaryDir folder_;    // the test's files
    TForm* form_ = nullptr;   // window of the current test
    TMemo* memo_ = nullptr;   // first tab stop
    TButton* next_ = nullptr; // second tab stop
    int clicks_ = 0;          // clicks of next_
};

void TMemoTest::init() {
    form_ = new TForm(FormLayout{"Memo", 30, 30, 400, 200, QSize(300, 150)});
    memo_ = new TMemo(form_->Client(), QRect(8, 8, 280, 96), "Paste here");
    next_ = new TButton(form_->Client(), QRect(8, 112, 75, 25), "Next");
    clicks_ = 0;
    next_->SetOnClick([this] { ++clicks_; });
    form_->SetTabOrder({memo_, next_});
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void TMemoTest::cleanup() { delete form_; }

QString TMemoTest::File(const QString& name, const QByteArray& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qWarning() << "cannot write" << path;
    return path;
}

void TMemoTest::Drop(const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(memo_->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(memo_->viewport(), &drop);
    QVERIFY(drop.isAccepted());
}

void TMemoTest::enterStartsALineTabMovesOn() {
    QCOMPARE(memo_->placeholderText(), QString("Paste here"));
    QVERIFY(memo_->hasFocus());
    QTest::keyClicks(memo_, "a");
    QTest::keyClick(memo_, Qt::Key_Return);
    QTest::keyClicks(memo_, "b");
    QTest::keyClick(memo_, Qt::Key_Enter);
    QCOMPARE(memo_->toPlainText(), QString("a\nb\n"));
    QTest::keyClick(memo_, Qt::Key_Tab);
    QVERIFY(next_->hasFocus());
    QVERIFY(!memo_->toPlainText().contains('\t'));
    QCOMPARE(clicks_, 0);
}

void TMemoTest::droppedFilesLandAtTheEnd_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty box") << "" << QList<QByteArray>{"https://a/#x=1\n"} << "https://a/#x=1\n";
    QTest::newRow("last line unended") << "one" << QList<QByteArray>{"two\n"} << "one\ntwo\n";
    QTest::newRow("last line ended") << "one\n" << QList<QByteArray>{"two"} << "one\ntwo";
    QTest::newRow("two files, the first unended") << "" << QList<QByteArray>{"a", "b\n"} << "a\nb\n";
    QTest::newRow("UTF-8, CRLF kept for the reader") << "" << QList<QByteArray>{"# Jörg\r\nx\r\n"}
                                                     << QString::fromUtf8("# Jörg\r\nx\r\n").replace("\r\n", "\n");
}

void TMemoTest::droppedFilesLandAtTheEnd() {
    QFETCH(QString, before);
    QFETCH(QList<QByteArray>, files);
    QFETCH(QString, after);
    memo_->setPlainText(before);
    QStringList paths;
    for (int i = 0; i < files.size(); ++i) paths << File(QString("links%1.txt").arg(i), files[i]);
    Drop(paths);
    QCOMPARE(memo_->toPlainText(), after);
}

void TMemoTest::undoTakesADropBack() {
    QTest::keyClicks(memo_, "typed");
    Drop({File("l.txt", "dropped\n")});
    QCOMPARE(memo_->toPlainText(), QString("typed\ndropped\n"));
    memo_->undo();
    QCOMPARE(memo_->toPlainText(), QString("typed"));
}

void TMemoTest::unreadableFileIsNamedAndChangesNothing() {
    ErrorBoxWatcher boxes;
    memo_->setPlainText("kept");
    Drop({folder_.filePath("missing.txt")});
    QTRY_COMPARE(boxes.Seen.size(), std::size_t{1});
    QVERIFY2(boxes.Seen[0].Text.remove(QChar(0x200B)).startsWith("Cannot read the file 'missing.txt': "),
             qPrintable(boxes.Seen[0].Text));
    QCOMPARE(memo_->toPlainText(), QString("kept"));
}

void TMemoTest::loadFileReplacesTheText() {
    memo_->setPlainText("old");
    memo_->LoadFile(File("new.txt", "new\n"));
    QCOMPARE(memo_->toPlainText(), QString("new\n"));
    memo_->undo();
    QCOMPARE(memo_->toPlainText(), QString("old"));
    QVERIFY_THROWS_EXCEPTION(std::exception, memo_->LoadFile(folder_.filePath("none.txt")));
}

KIRVO_WINDOW_TEST_MAIN(TMemoTest)
#include "TMemoTest.moc"
