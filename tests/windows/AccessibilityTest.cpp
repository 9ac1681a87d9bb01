// What assistive technology reads of the main window through Qt's
// accessibility interface: every box by its caption, every button by its
// text, every label as static text named by its caption (the summary values
// described by theirs), the plot as a picture of the plot box alone, and
// after a run the plot's and the chart's descriptions of its result.
#include <QAccessible>
#include <QTest>

#include <memory>

#include "ErrorBoxWatcher.h"
#include "NumberTexts.h"
#include "PlatformTestMain.h"
#include "Unit1.h"
#include "Unit2.h"

using kirvo::TForm1;
using kirvo::TForm2;

namespace {

// A null interface gives a placeholder instead of a crash, so a comparison with an expected text
// fails and shows "(not accessible)" in the test log.
QString Read(QAccessibleInterface* face, QAccessible::Text what) {
    return face != nullptr ? face->text(what) : QStringLiteral("(not accessible)");
}

// For widgets, which are looked up first. The plot is reached as an interface through Plot(), so
// it goes to the overload above.
QString Read(QObject* control, QAccessible::Text what) {
    return Read(QAccessible::queryAccessibleInterface(control), what);
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so every run starts with new windows and default texts in the boxes.
class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsCarryTheirNames_data();
    void controlsCarryTheirNames();
    void labelsReadAsTheirCaptions();
    void plotCoversThePlotBoxAlone();
    void plotAndChartDescribeTheRun();
    void failedRunKeepsTheDescriptionTrue();
    void runEndIsAnnouncedOnce();

private:
    QWidget* Control(const QString& name) const;
    QAccessibleInterface* Plot() const;
    void Run(const QString& demes, const QString& generations);

    // Declared first, so it is destroyed last and still watches while the forms go. cleanup()
    // keeps the same order by hand.
    std::unique_ptr<ErrorBoxWatcher> boxes_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TForm2> help_;
};

// The watcher is made before the windows, so it is there for any error box they raise. If the
// window is not exposed in time, Qt Test skips the test function and still calls cleanup().
void AccessibilityTest::init() {
    boxes_ = std::make_unique<ErrorBoxWatcher>();
    form_ = std::make_unique<TForm1>();
    help_ = std::make_unique<TForm2>();
    form_->UseHelpWindow(*help_);
    form_->ShowAndActivate();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

// The test object outlives its test functions, so the windows are released here. Otherwise the
// next init() would build new ones while the old still existed.
void AccessibilityTest::cleanup() {
    help_.reset();
    form_.reset();
    boxes_.reset();
}

// Translates the names in the data rows to the form's members. An unknown name gives a null
// pointer, which the caller checks.
QWidget* AccessibilityTest::Control(const QString& name) const {
    const TForm1& f = *form_;
    // Built on each call, because the pointers belong to the current form_ and init() replaces
    // that for every test.
    const QMap<QString, QWidget*> byName{{"Edit1", f.Edit1},     {"Edit2", f.Edit2},     {"Edit3", f.Edit3},
                                         {"Edit4", f.Edit4},     {"Button1", f.Button1}, {"Button2", f.Button2},
                                         {"Button3", f.Button3}, {"Chart1", f.Chart1}};
    return byName.value(name);
}

// Returns null when the client area has no interface or no child of that name. The interface
// belongs to Qt's accessibility framework and must not be deleted by the caller.
QAccessibleInterface* AccessibilityTest::Plot() const {
    // Found as assistive technology finds it: among the client area's children.
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(form_->Client());
    for (int i = 0; client != nullptr && i < client->childCount(); ++i) {
        if (client->child(i)->text(QAccessible::Name) == QStringLiteral("Trajectory plot")) return client->child(i);
    }
    return nullptr;
}

// Sets only two of the four boxes. Edit2 and Edit3 keep what they hold, which lets a test put a
// bad text into Edit2 first. Callers read the results straight after the click, without waiting,
// so they rely on the run being over when this returns.
void AccessibilityTest::Run(const QString& demes, const QString& generations) {
    form_->Edit1->setText(demes);
    form_->Edit4->setText(generations);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
}

void AccessibilityTest::controlsCarryTheirNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::newRow("Edit1") << "Edit1" << "No of Demes" << QAccessible::EditableText;
    QTest::newRow("Edit2") << "Edit2" << "Deme size" << QAccessible::EditableText;
    QTest::newRow("Edit3") << "Edit3" << "Initial Q" << QAccessible::EditableText;
    QTest::newRow("Edit4") << "Edit4" << "Generation" << QAccessible::EditableText;
    QTest::newRow("Button1") << "Button1" << "Run" << QAccessible::Button;
    QTest::newRow("Button2") << "Button2" << "Help" << QAccessible::Button;
    QTest::newRow("Button3") << "Button3" << "Print" << QAccessible::Button;
    // The role in this row is a marker rather than an expectation: controlsCarryTheirNames() skips
    // the role check for QAccessible::Client.
    QTest::newRow("Chart1") << "Chart1" << "Deme distribution of Q" << QAccessible::Client;
}

void AccessibilityTest::controlsCarryTheirNames() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QWidget* widget = Control(control);
    QVERIFY(widget != nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(face != nullptr);
    QCOMPARE(face->text(QAccessible::Name), name);
    if (role != QAccessible::Client) QCOMPARE(face->role(), role);
    // The box's value is what the user typed.
    if (role == QAccessible::EditableText) QCOMPARE(face->text(QAccessible::Value), qobject_cast<QLineEdit*>(widget)->text());
}

// The run comes first because the loop demands a caption on every label, and the summary labels
// get their values from a run.
void AccessibilityTest::labelsReadAsTheirCaptions() {
    Run("12", "37");
    const TForm1& f = *form_;
    const std::pair<kirvo::platform::TLabel*, QString> described[] = {
        {f.Label1, "Generation"}, {f.Label2, "Fix Demes"}, {f.Label3, "Average Q"}, {f.Label4, "Fst"}};
    // Walks all labels below the client area instead of a fixed list, so a label added later is
    // checked too.
    for (auto* label : form_->Client()->findChildren<kirvo::platform::TLabel*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
        QVERIFY(face != nullptr);
        QCOMPARE(face->role(), QAccessible::StaticText);
        QCOMPARE(face->text(QAccessible::Name), label->Caption());
        QVERIFY2(!label->Caption().isEmpty(), qPrintable(label->objectName()));
        // Stays empty for a label that is not in the table above. The comparison below then
        // demands that such a label has no description.
        QString caption;
        for (const auto& [value, words] : described) {
            if (value == label) caption = words;
        }
        QCOMPARE(face->text(QAccessible::Description), caption);
    }
    // A new value is what is read.
    Run("12", "5");
    QCOMPARE(Read(form_->Label1, QAccessible::Name), QStringLiteral("5"));
}

void AccessibilityTest::plotCoversThePlotBoxAlone() {
    QAccessibleInterface* plot = Plot();
    QVERIFY(plot != nullptr);
    // An accessible rectangle is in screen coordinates, hence mapToGlobal. The plot box is the top
    // left 685 by 440 pixels of the client area.
    QCOMPARE(plot->rect(), QRect(form_->Client()->mapToGlobal(QPoint(0, 0)), QSize(685, 440)));
    QCOMPARE(plot->childCount(), 0);
    QCOMPARE(plot->parent()->object(), static_cast<QObject*>(form_->Client()));
    // The controls are the client area's, not the plot's.
    QAccessibleInterface* run = QAccessible::queryAccessibleInterface(form_->Button1);
    QCOMPARE(run->parent()->object(), static_cast<QObject*>(form_->Client()));
    // If the client area itself carried the plot's name, a reader would present the controls as
    // parts of the picture.
    QVERIFY(Read(form_->Client(), QAccessible::Name) != QStringLiteral("Trajectory plot"));
}

void AccessibilityTest::plotAndChartDescribeTheRun() {
    Run("12", "37");
    QVERIFY(boxes_->Seen.empty());
    QCOMPARE(Read(Plot(), QAccessible::Name), QStringLiteral("Trajectory plot"));
    const QString plot = Read(Plot(), QAccessible::Description);
    // Run() sets only the 12 and the 37. Size 20 and initial Q 0.5 are what a new form has in its
    // other two boxes.
    for (const QString& part : {QStringLiteral("12 demes"), QStringLiteral("size 20"), QStringLiteral("Initial Q 0.5"),
                                QStringLiteral("37 generations")}) {
        QVERIFY2(plot.contains(part), qPrintable(plot));
    }
    // Built from the captions on the screen, so the test needs no knowledge of the numbers a run
    // yields, only that both places agree.
    const QString summary = QStringLiteral("Generation %1, Fix Demes %2, Average Q %3, Fst %4")
                                .arg(form_->Label1->Caption(), form_->Label2->Caption(), form_->Label3->Caption(),
                                     form_->Label4->Caption());
    QVERIFY2(plot.contains(summary), qPrintable(plot + " / " + summary));
    // Without this, empty captions could match an equally empty summary in the description.
    QVERIFY(!form_->Label1->Caption().isEmpty());

    const QString chart = Read(form_->Chart1, QAccessible::Description);
    const auto& classes = form_->Simulation().Classes.Count;
    // One entry for each of the eleven classes from 0 to 1. For j = 3 it is the text of 0.3, then
    // ": " and the count in classes[3]. The long double divisor keeps this from being an integer
    // division.
    for (int j = 0; j <= 10; ++j) {
        const QString entry = QString::fromStdString(kirvo::RealToText(j / 10.0L, ".")) + QStringLiteral(": ") +
                              QString::fromStdString(kirvo::RealToText(classes[static_cast<std::size_t>(j)], "."));
        QVERIFY2(chart.contains(entry), qPrintable(chart + " lacks " + entry));
    }
}

void AccessibilityTest::failedRunKeepsTheDescriptionTrue() {
    Run("12", "37");
    const QString plot = Read(Plot(), QAccessible::Description);
    const QString chart = Read(form_->Chart1, QAccessible::Description);
    // A run that fails reading its texts changes nothing on the screen, nor in
    // what is read out, though it read the number of demes before failing.
    form_->Edit2->setText(QStringLiteral("x"));
    // 30 differs from the 12 of the first run, so a description that picked up the new number of
    // demes would no longer match.
    Run("30", "37");
    // Shows that the second run really failed, which gives the two comparisons below their
    // meaning.
    QCOMPARE(boxes_->Seen.size(), std::size_t{1});
    QCOMPARE(Read(Plot(), QAccessible::Description), plot);
    QCOMPARE(Read(form_->Chart1, QAccessible::Description), chart);
}

namespace {

// What an announcement said each time it appeared (as the reader is told,
// through its accessible interface), in order.
class AnnouncementLog : public QObject {
public:
    // The widget must outlive the log's use of it. Qt drops the filter by itself when the log is
    // destroyed.
    explicit AnnouncementLog(QWidget* announcement) : announcement_(announcement) {
        announcement->installEventFilter(this);
    }
    QStringList Said;

protected:
    // Runs before the widget handles the event and returns false, so the event still reaches it.
    // Calling show() on a visible widget sends no new Show event, so a repeated announcement is
    // logged only if the widget was hidden in between.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == announcement_ && event->type() == QEvent::Show) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(announcement_);
            Said.append(face != nullptr && face->role() == QAccessible::Notification ? face->text(QAccessible::Name)
                                                                                      : QStringLiteral("(no notification)"));
        }
        return false;
    }

private:
    QWidget* announcement_;
};

}  // namespace

// The log is attached while the widget is still hidden, so the first announcement is caught as
// well.
void AccessibilityTest::runEndIsAnnouncedOnce() {
    auto* announcement = form_->Client()->findChild<QWidget*>(QStringLiteral("Announcement"));
    QVERIFY(announcement != nullptr);
    QVERIFY(!announcement->isVisible());
    AnnouncementLog log(announcement);
    Run("12", "37");
    const QString over = QStringLiteral("Run over. Generation %1, Fix Demes %2, Average Q %3, Fst %4.")
                             .arg(form_->Label1->Caption(), form_->Label2->Caption(), form_->Label3->Caption(),
                                  form_->Label4->Caption());
    // Comparing the whole list checks the words and also that they were said exactly once.
    QCOMPARE(log.Said, QStringList{over});
    QVERIFY(announcement->isVisible());
    // Visible to the accessibility interface, yet taking no room on the screen.
    QCOMPARE(announcement->size(), QSize(0, 0));
    // The same words again are said again; a failed run has its error box instead.
    Run("12", "37");
    form_->Edit2->setText(QStringLiteral("0"));
    Run("12", "37");
    QCOMPARE(boxes_->Seen.size(), std::size_t{1});
    // Three runs, two announcements: the first two runs succeed, and the one with deme size 0 ends
    // in the error box.
    QCOMPARE(log.Said.size(), 2);
    QVERIFY(log.Said.last().startsWith(QStringLiteral("Run over. Generation ")));
}

// The .moc file is included after this because the Q_OBJECT class is declared in a .cpp file, so
// its generated code has to be compiled here.
KIRVO_WINDOW_TEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
