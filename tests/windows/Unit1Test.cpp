// The main window: its layout and tab order, the Run command with its plot,
// chart and summary line, the error box of a failing run, the decimal
// separator, Help, and what the screen shows during and after a run.
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "ErrorBoxWatcher.h"
#include "NumberTexts.h"
#include "PlatformTestMain.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

using kirvo::TForm1;
using kirvo::TForm2;
using kirvo::platform::TApplication;
using kirvo::platform::TButton;
using kirvo::platform::TEdit;
using kirvo::platform::TLabel;

namespace {

// Pixels are compared with these by exact equality, alpha included, so an antialiased grey or a
// transparent pixel does not count as black or white.
const QColor kBlack(Qt::black);
const QColor kWhite(Qt::white);
const QColor kRed(255, 0, 0);

// The locale the tests start from: a point as decimal separator.
const QLocale kPointLocale(QLocale::English, QLocale::UnitedStates);
// German writes the decimal separator as a comma, so 0.5 becomes "0,5" in the texts that follow
// the locale.
const QLocale kCommaLocale(QLocale::German, QLocale::Germany);

// These three answer false for a point outside the image, so a false result does not prove that
// the pixel has some other colour. Checks meant to reject a colour need coordinates inside the
// image.
bool IsBlack(const QImage& image, int x, int y) { return image.valid(x, y) && image.pixelColor(x, y) == kBlack; }
bool IsWhite(const QImage& image, int x, int y) { return image.valid(x, y) && image.pixelColor(x, y) == kWhite; }
// Blank means alpha 0, a pixel of the kept image on which nothing was drawn. It differs from
// white, which the run paints as the ground of the plot box.
bool IsBlank(const QImage& image, int x, int y) { return image.valid(x, y) && image.pixelColor(x, y).alpha() == 0; }

// Counts the pixels of exactly this colour in the area. QRect's bottom() and right() are the last
// row and column inside it, hence the inclusive loops. Parts of the area beyond the image add
// nothing, so a comparison with width times height also proves that the area lies inside the
// image.
int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += image.valid(x, y) && image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// Whether nothing at all has been drawn on the kept image.
bool NothingDrawn(const QImage& image) {
    // Tests alpha and not colour, so even a white pixel counts as drawn. An image without pixels
    // passes as undrawn.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() != 0) {
                return false;
            }
        }
    }
    return true;
}

// `text` as the window font writes it, black on white, without antialiasing,
// in a cell as wide as the text and one 13-pixel line high.
QImage WrittenText(const QString& text) {
    const QFont font = TApplication::WindowFont();
    const QFontMetrics metrics(font);
    // The cell is exactly as large as the text's advance and the font's line height, because
    // ShowsText compares a cut-out of the same size.
    QImage cell(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_ARGB32_Premultiplied);
    cell.fill(kWhite);
    QPainter painter(&cell);
    // Without antialiasing the glyphs are pure black on pure white, so the comparison can demand
    // equal pixels and needs no tolerance.
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(kBlack);
    // drawText takes the baseline, not the top. Placing it at the ascent puts the top of the text
    // line on row 0 of the cell.
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.end();
    // ShowsText converts its cut-out to the same format. Images of different formats do not
    // compare equal, even if they look the same.
    return cell.convertToFormat(QImage::Format_ARGB32);
}

// Whether `image` holds `text` written opaque on white with its cell's top-left at `at`.
bool ShowsText(const QImage& image, QPoint at, const QString& text) {
    const QImage expected = WrittenText(text);
    // Where the cut-out reaches beyond the image, copy() fills it with transparent pixels. A text
    // position outside the image therefore gives a mismatch and no invalid access.
    const QImage seen = image.copy(QRect(at, expected.size())).convertToFormat(QImage::Format_ARGB32);
    return seen == expected;
}

// What the screen shows of the form, in client-area pixels.
QImage OnScreen(TForm1& form) {
    // The grab covers the whole form, while the tests count in client-area pixels. The client's
    // offset inside the form is cut away here, so (0, 0) of the result is the top-left corner of
    // the plot box.
    const QPoint client = form.Client()->mapTo(&form, QPoint(0, 0));
    const QImage window = form.screen()->grabWindow(form.winId()).toImage();
    // RGB32 has no alpha. Images from the screen and from grab() are brought to this format before
    // they are compared with each other.
    return window.copy(QRect(client, form.Client()->size())).convertToFormat(QImage::Format_RGB32);
}

// A frame pixel of the plot box: its outermost columns and rows.
bool OnBoxFrame(int x, int y) {
    // The box is 685 columns by 440 rows with its corner at (0, 0), so its last column is 684 and
    // its last row 439.
    const bool inColumns = x >= 0 && x <= 684;
    const bool inRows = y >= 0 && y <= 439;
    return (inColumns && (y == 0 || y == 439)) || (inRows && (x == 0 || x == 684));
}

// Checks the straight piece from `from` towards `to` (end point excluded) in
// `area` of the kept image: every step along the longer axis has its pixel
// within half a pixel of the ideal line, and no other pixel of the area is black.
QString PieceProblem(const QImage& image, QPoint from, QPoint to, const QRect& area) {
    // Works in two passes. The first looks for black pixels that do not belong to the line, the
    // second walks along the line and looks for missing ones. Either alone would accept a wrong
    // picture: an empty area passes the first, an area painted all black passes the second. The
    // result is empty on success, otherwise it names the place of the first problem.
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    // The axis with the larger extent has one pixel per step. From (40, -155) to (118, 30) the
    // extents are 78 and 185, so that line is stepped by rows and its distance is measured in
    // columns.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    // Distance of (x, y) from the ideal line, measured along the shorter axis;
    // a pixel beyond the piece's extent on the longer axis is not on it.
    auto offLine = [&](int x, int y) {
        const int major = alongX ? x - from.x() : y - from.y();
        const int length = alongX ? dx : dy;
        // The tests in turn reject a piece of length zero, a pixel behind the start, and a pixel
        // at or beyond the end point. For rows -155 to 30 the length is 185: row 29 has major 184
        // and is accepted, row 30 has 185 and is off the line. The zero test must come first, as
        // the division below needs a length other than zero.
        if (length == 0 || (major != 0 && ((major < 0) != (length < 0))) || std::abs(major) >= std::abs(length)) {
            return 1e9;
        }
        // The fraction of the piece covered so far. On row 29 of the example it is 184 / 185,
        // which puts the ideal column at 40 + 0.9946 * 78, about 117.58: column 118 is 0.42 away
        // and fits, column 117 is 0.58 away and does not.
        const double t = static_cast<double>(major) / length;
        return alongX ? std::abs(y - (from.y() + t * dy)) : std::abs(x - (from.x() + t * dx));
    };
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The frame is black whatever the line does, so its pixels say nothing about the line
            // and are left out in both passes.
            if (OnBoxFrame(x, y) || !IsBlack(image, x, y)) {
                continue;
            }
            // A line passing exactly between two pixels is half a pixel from both, and either
            // choice is accepted. The small extra keeps floating-point error from rejecting such a
            // tie.
            if (offLine(x, y) > 0.5 + 1e-9) {
                return QString("black pixel %1,%2 off the line").arg(x).arg(y);
            }
        }
    }
    // The larger extent is also the number of pixels the piece has without its end point. It is 0
    // when both points coincide, and then the loop below does not run.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int s = 0; s < steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        const double idealX = from.x() + t * dx;
        const double idealY = from.y() + t * dy;
        const int x = static_cast<int>(std::lround(idealX));
        const int y = static_cast<int>(std::lround(idealY));
        // Steps outside the area are skipped, since a piece may start above the image, as at row
        // -155, where nothing can be looked up.
        if (!area.contains(x, y) || OnBoxFrame(x, y)) {
            continue;
        }
        bool found = false;
        // lround takes halves away from zero, while the drawing may have taken the other pixel of
        // a tie. The neighbours on the shorter axis are therefore tried too, and offLine still
        // demands that the one found is close enough.
        for (int d = -1; d <= 1 && !found; ++d) {
            const int px = alongX ? x : x + d;
            const int py = alongX ? y + d : y;
            found = IsBlack(image, px, py) && offLine(px, py) <= 0.5 + 1e-9;
        }
        if (!found) {
            return QString("no pixel near %1,%2").arg(idealX).arg(idealY);
        }
    }
    return {};
}

}  // namespace

// Qt Test calls the private slots as test functions and takes the rows for a function from the
// slot with the same name plus _data. init() runs before and cleanup() after each function, or
// each row of one, so every case starts with new windows and can't see the previous run's plot,
// labels or boxes.
class Unit1Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAtStart();
    void controls_data();
    void controls();
    void laterLabelCoversEarlierOne();
    void tabOrder();
    void clickIntoBoxSelectsNothing();

    void boxesGoToTheirParameters();
    void runEnds_data();
    void runEnds();
    void summaryAndChartFollowTheDemes();
    void defaultsRunToLimitOrUntilAllFixed();

    void plotFrame();
    void tickTexts_data();
    void tickTexts();
    void firstPiece_data();
    void firstPiece();
    void demesAtOneRunAlongTheTopRow();
    void linesOutsideTheBoxStayUnderControls();
    void eachRunStartsWithACleanBox();
    void plotStaysAfterRepaint();
    void screenShowsPlotAtOnceLabelsAndChartAfterTheRun();

    void failingRun_data();
    void failingRun();
    void decimalComma_data();
    void decimalComma();

    void helpShowsOneHelpWindowWhereItWasLeft();
    void keys_data();
    void keys();

private:
    // The helpers are declared outside the slots section, so Qt Test does not run them as tests.
    bool ShowMain();
    void Type(TEdit* box, const QString& text);
    void SetTexts(const QString& demes, const QString& size, const QString& q, const QString& generations);
    void ClickRun();
    QString Labels() const;
    QStringList ChartLabels() const;
    std::vector<double> ChartValues() const;

    // The members stand in their order of creation. Implicit destruction would go backwards, the
    // same order that cleanup() uses.
    std::unique_ptr<ErrorBoxWatcher> boxes_;  // presses OK on every error box
    std::unique_ptr<TForm1> form_;            // Form1, created first as the program does
    std::unique_ptr<TForm2> help_;            // Form2, the help window of Form1
};

// Runs once before the first test. init() sets the same locale again, because decimalComma()
// changes this process-wide default.
void Unit1Test::initTestCase() { QLocale::setDefault(kPointLocale); }

void Unit1Test::init() {
    // The locale has to be set before the form is made, as the form reads its decimal separator on
    // creation.
    QLocale::setDefault(kPointLocale);
    // The watcher is made before the windows. A failing run opens a modal box inside the click,
    // and without something to press OK the test would hang there.
    boxes_ = std::make_unique<ErrorBoxWatcher>();
    form_ = std::make_unique<TForm1>();
    help_ = std::make_unique<TForm2>();
    // Connects the pair: the Help button shows the window given here. windowAtStart() also checks
    // that the form created first, and not the help window, is the main form.
    form_->UseHelpWindow(*help_);
}

void Unit1Test::cleanup() {
    // Takes things down in reverse order of creation. Qt Test calls this after a failed test as
    // well, so the locale is restored even when decimalComma() stops halfway.
    help_.reset();
    form_.reset();
    boxes_.reset();
    QLocale::setDefault(kPointLocale);
}

bool Unit1Test::ShowMain() {
    form_->ShowAndActivate();
    // Focus and key tests need an active window, and activation comes from the window system some
    // time after the show. The wait gives up after a timeout, and false then fails the caller's
    // QVERIFY.
    if (!QTest::qWaitForWindowActive(form_.get())) {
        return false;
    }
    // Lets events still waiting after the activation, such as paints, be handled, so a screen grab
    // taken next shows the finished window.
    QCoreApplication::processEvents();
    return true;
}

// Replaces the box's text by typing, as a user does: select all, delete, type.
void Unit1Test::Type(TEdit* box, const QString& text) {
    // Ctrl+A and Delete leave the box empty, so an empty text works as well: no key follows and
    // the box stays empty.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    // A failed check in a helper marks the test as failed but returns from the helper alone. The
    // calling test goes on to its next line.
    QCOMPARE(box->text(), text);
}

// The arguments follow the boxes from top to bottom: number of demes, deme size, initial Q and
// generation limit.
void Unit1Test::SetTexts(const QString& demes, const QString& size, const QString& q, const QString& generations) {
    Type(form_->Edit1, demes);
    Type(form_->Edit2, size);
    Type(form_->Edit3, q);
    Type(form_->Edit4, generations);
}

// The mouse events are delivered directly, so the whole run, including an error box and its OK, is
// over when this returns. Results can be read at once, but repaints of labels and chart may still
// be waiting in the event loop.
void Unit1Test::ClickRun() { QTest::mouseClick(form_->Button1, Qt::LeftButton); }

// Joins the four result captions in the order generation, fixed demes, average Q and Fst. Ten
// demes fixed in generation 1 read "1|10|1|0", and four empty captions read "|||".
QString Unit1Test::Labels() const {
    return QStringList{form_->Label1->Caption(), form_->Label2->Caption(), form_->Label3->Caption(),
                       form_->Label4->Caption()}
        .join(QLatin1Char('|'));
}

// Goes through the series by Count(), so comparing the list with eleven expected texts checks the
// number of bars too.
QStringList Unit1Test::ChartLabels() const {
    QStringList labels;
    for (int i = 0; i < form_->Series1->Count(); ++i) {
        labels << form_->Series1->Label(i);
    }
    return labels;
}

// Uses the same count and order as ChartLabels(), so entry j of both belongs to the same bar.
std::vector<double> Unit1Test::ChartValues() const {
    std::vector<double> values;
    for (int i = 0; i < form_->Series1->Count(); ++i) {
        values.push_back(form_->Series1->YValue(i));
    }
    return values;
}

// ---------------------------------------------------------------- layout

void Unit1Test::windowAtStart() {
    // Creating the forms must not show them. This has to be checked before ShowMain().
    QVERIFY(!form_->isVisible());
    QVERIFY(!help_->isVisible());
    QVERIFY(form_->IsMainForm());
    QVERIFY(!help_->IsMainForm());
    QVERIFY(ShowMain());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Kirvo Simulation "));
    QCOMPARE(form_->pos(), QPoint(77, 67));
    // No frame is reported offscreen: the 4-pixel frame and 19-pixel caption bar are assumed.
    QCOMPARE(form_->size(), QSize(963, 621));
    // The minimum is the extent of the controls: Chart1 ends at 704 + 257 = 961 and the lowest
    // box, Edit4, at 592 + 21 = 613.
    QCOMPARE(form_->Client()->minimumSize(), QSize(961, 613));
    QCOMPARE(form_->DecimalSeparator(), QStringLiteral("."));
    // No plot box before the first run: bare window colour where it will be.
    QVERIFY(NothingDrawn(form_->Canvas().Image()));
    // grab() renders the client area together with its child controls. Of the two points read from
    // it, (300, 200) lies inside the later plot box and (0, 0) on its frame.
    const QImage client = form_->Client()->grab().toImage();
    QCOMPARE(client.pixelColor(300, 200), TApplication::ButtonFaceColor());
    QCOMPARE(client.pixelColor(0, 0), TApplication::ButtonFaceColor());
    // The series is filled by a run, so there are no bars yet, not even bars of height zero.
    QCOMPARE(form_->Series1->Count(), 0);
    QCOMPARE(Labels(), QStringLiteral("|||"));
}

// One row for each control, with its place in client-area pixels and its starting text. The four
// result labels start empty but still have a place of 3 by 13 pixels. They grow to the right with
// their captions, which runEnds() checks.
void Unit1Test::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label1") << "Label1" << QRect(88, 496, 3, 13) << "";
    QTest::newRow("Label2") << "Label2" << QRect(208, 496, 3, 13) << "";
    QTest::newRow("Label3") << "Label3" << QRect(352, 496, 3, 13) << "";
    QTest::newRow("Label4") << "Label4" << QRect(456, 496, 3, 13) << "";
    QTest::newRow("Label5") << "Label5" << QRect(704, 472, 80, 13) << "Input Parameters";
    QTest::newRow("Label6") << "Label6" << QRect(704, 592, 52, 13) << "Generation";
    QTest::newRow("Label7") << "Label7" << QRect(704, 496, 62, 13) << "No of Demes";
    QTest::newRow("Label8") << "Label8" << QRect(704, 560, 35, 13) << "Initial Q";
    QTest::newRow("Label9") << "Label9" << QRect(704, 528, 49, 13) << "Deme size";
    QTest::newRow("Label10") << "Label10" << QRect(24, 472, 76, 13) << "Result Summary";
    QTest::newRow("Label11") << "Label11" << QRect(24, 496, 52, 13) << "Generation";
    QTest::newRow("Label12") << "Label12" << QRect(152, 496, 49, 13) << "Fix Demes";
    QTest::newRow("Label13") << "Label13" << QRect(288, 496, 51, 13) << "Average Q";
    QTest::newRow("Label14") << "Label14" << QRect(432, 496, 14, 13) << "Fst";
    QTest::newRow("Button1") << "Button1" << QRect(24, 536, 75, 25) << "Run";
    QTest::newRow("Chart1") << "Chart1" << QRect(704, 40, 257, 385) << "";
    QTest::newRow("Edit1") << "Edit1" << QRect(808, 496, 73, 21) << "10";
    QTest::newRow("Edit2") << "Edit2" << QRect(808, 528, 73, 21) << "20";
    QTest::newRow("Edit3") << "Edit3" << QRect(808, 560, 73, 21) << "0.5";
    QTest::newRow("Edit4") << "Edit4" << QRect(808, 592, 73, 21) << "100";
    QTest::newRow("Button2") << "Button2" << QRect(152, 536, 75, 25) << "Help";
    QTest::newRow("Button3") << "Button3" << QRect(280, 536, 75, 25) << "Print";
}

void Unit1Test::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    TForm1& f = *form_;
    // The map holds pointers into the form of this row, so it must be built again each time and
    // can't be static.
    const std::map<QString, QWidget*> byName{
        {"Label1", f.Label1},   {"Label2", f.Label2},   {"Label3", f.Label3},   {"Label4", f.Label4},
        {"Label5", f.Label5},   {"Label6", f.Label6},   {"Label7", f.Label7},   {"Label8", f.Label8},
        {"Label9", f.Label9},   {"Label10", f.Label10}, {"Label11", f.Label11}, {"Label12", f.Label12},
        {"Label13", f.Label13}, {"Label14", f.Label14}, {"Button1", f.Button1}, {"Chart1", f.Chart1},
        {"Edit1", f.Edit1},     {"Edit2", f.Edit2},     {"Edit3", f.Edit3},     {"Edit4", f.Edit4},
        {"Button2", f.Button2}, {"Button3", f.Button3}};
    // at() throws for an unknown name, so a row with a misspelt control can't pass unnoticed.
    QWidget* control = byName.at(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget(), f.Client());
    // The geometry is compared before and after the show, because showing a window may run a
    // layout that moves or resizes its controls.
    QCOMPARE(control->geometry(), place);
    QVERIFY(ShowMain());
    QVERIFY(control->isVisible());
    QCOMPARE(control->geometry(), place);
    if (auto* label = qobject_cast<TLabel*>(control)) {
        QCOMPARE(label->Caption(), text);
    } else if (auto* button = qobject_cast<TButton*>(control)) {
        QCOMPARE(button->text(), text);
        // Neither button flag may be set, as such a button could answer to Return pressed in an
        // edit box. keys() tries that case with real key events.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    } else if (auto* box = qobject_cast<TEdit*>(control)) {
        QCOMPARE(box->text(), text);
        QVERIFY(!box->isReadOnly());
    } else {
        // What is no label, button or box must be the chart. A control of an unexpected type ends
        // up here and fails.
        QCOMPARE(control, static_cast<QWidget*>(f.Chart1));
        // Without a focus policy the chart is no stop for the Tab key. tabOrder() accordingly goes
        // from Edit4 straight to Button2.
        QCOMPARE(f.Chart1->focusPolicy(), Qt::NoFocus);
        QCOMPARE(f.Chart1->Title.Text, QStringList{"Deme distribution of Q"});
        QCOMPARE(f.Series1, &f.Chart1->Series());
    }
}

void Unit1Test::laterLabelCoversEarlierOne() {
    QVERIFY(ShowMain());
    // An average with 15 digits runs under the "Fst" caption, which is painted after it.
    form_->Label3->SetCaption(QStringLiteral("0.333333333333333"));
    // A precondition of the test: the caption starts at column 352 and must reach past column 445,
    // where "Fst" ends. If the two did not overlap, the checks below would say nothing about which
    // one is on top.
    QVERIFY(form_->Label3->geometry().right() > form_->Label14->geometry().right());
    // childAt() returns the topmost child at a point. In the middle of "Fst" that is Label14,
    // while three pixels left of it, at column 429, it is still the long average.
    QCOMPARE(form_->Client()->childAt(form_->Label14->geometry().center()), form_->Label14);
    QCOMPARE(form_->Client()->childAt(QPoint(form_->Label14->x() - 3, 500)), form_->Label3);
    QCoreApplication::processEvents();
    const QImage client = form_->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The stacking is also checked as painted: the cut-out of the client area must equal the later
    // label rendered by itself, with no trace of the digits beneath.
    QCOMPARE(client.copy(form_->Label14->geometry()),
             form_->Label14->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void Unit1Test::tabOrder() {
    QVERIFY(ShowMain());
    // Run has the focus when the window opens, so the first Tab leads to Edit1 and the circle
    // closes at Button1.
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
    struct Stop {
        QWidget* control;
        QString selected;  // what entering it with Tab selects (boxes only)
    };
    const std::vector<Stop> stops{{form_->Edit1, "10"}, {form_->Edit2, "20"}, {form_->Edit3, "0.5"},
                                  {form_->Edit4, "100"}, {form_->Button2, ""}, {form_->Button3, ""},
                                  {form_->Button1, ""}};
    for (const Stop& stop : stops) {
        // The key goes to whatever has the focus now, not to the expected control, so a wrong stop
        // shows up in the next comparison.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), stop.control);
        if (auto* box = qobject_cast<TEdit*>(stop.control)) {
            QCOMPARE(box->selectedText(), stop.selected);
            // Entering a box with Tab selects its whole text, so typing replaces it.
            QVERIFY(box->hasSelectedText());
        }
    }
    // The loop ended on Button1, so Shift+Tab must lead back through Button3 and Button2 to Edit4,
    // which again selects its text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form_->Button3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form_->Button2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form_->Edit4);
    QCOMPARE(form_->Edit4->selectedText(), QStringLiteral("100"));
}

void Unit1Test::clickIntoBoxSelectsNothing() {
    QVERIFY(ShowMain());
    // The point (40, 10) lies well inside the box of 73 by 21 pixels. A click sets the cursor,
    // unlike Tab, which selects the text.
    QTest::mouseClick(form_->Edit3, Qt::LeftButton, {}, QPoint(40, 10));
    QCOMPARE(QApplication::focusWidget(), form_->Edit3);
    QVERIFY(!form_->Edit3->hasSelectedText());
    QCOMPARE(form_->Edit3->text(), QStringLiteral("0.5"));
}

// ---------------------------------------------------------------- run

void Unit1Test::boxesGoToTheirParameters() {
    QVERIFY(ShowMain());
    // A blank before the digits is taken, "$14" is hexadecimal 20, blanks around a real are taken.
    SetTexts(" 7", "$14", " 1.5 ", "9");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    // Reads what the run stored, so this checks the way from each box to its own parameter. Four
    // different values are used, so swapped boxes would be noticed.
    const kirvo::RunParameters& p = form_->Simulation().Parameters;
    // The braces allow no narrowing, so this compiles only while int can hold the member's whole
    // range.
    QCOMPARE(int{p.DemeCount}, 7);
    QCOMPARE(int{p.DemeSize}, 20);
    QCOMPARE(p.InitialQ, 1.5);
    QCOMPARE(int{p.Generations}, 9);
    // The boxes keep what was typed.
    QCOMPARE(form_->Edit1->text(), QStringLiteral(" 7"));
    QCOMPARE(form_->Edit3->text(), QStringLiteral(" 1.5 "));
}

// The start values outside 0 to 1, and 0 and 1 themselves, make the result independent of the
// random draws. Each row can therefore state exact labels and the single bar that holds all demes.
void Unit1Test::runEnds_data() {
    QTest::addColumn<QString>("demes");
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("generations");
    QTest::addColumn<QString>("labels");  // Label1|Label2|Label3|Label4 after the run
    QTest::addColumn<int>("fullClass");   // the chart bar holding every deme
    // Above 1 every deme is fixed in generation 1 and the run stops there.
    QTest::newRow("all fixed at once") << "10" << "1.5" << "100" << "1|10|1|0" << 10;
    // The lost demes count as fixed too: seven demes give "7" in the second label, an average of
    // 0, and a bar of height 7 at class 0.
    QTest::newRow("all lost at once") << "7" << "-0.2" << "100" << "1|7|0|0" << 0;
    QTest::newRow("one deme fixed") << "1" << "1.5" << "100" << "1|1|1|0" << 10;
    QTest::newRow("all hundred demes") << "100" << "2" << "50" << "1|100|1|0" << 10;
    // Demes starting at 0 or 1 are never counted as fixed: the run lasts its limit.
    QTest::newRow("start at 0") << "10" << "0" << "37" << "37|0|0|0" << 0;
    QTest::newRow("start at 1") << "4" << "1" << "12" << "12|0|1|0" << 10;
    QTest::newRow("one generation") << "3" << "1" << "1" << "1|0|1|0" << 10;
}

void Unit1Test::runEnds() {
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
    // The label is as wide as its caption in the window font, and its left edge stays where it
    // was.
    QCOMPARE(form_->Label1->width(), QFontMetrics(TApplication::WindowFont()).horizontalAdvance(form_->Label1->Caption()));
    QCOMPARE(form_->Label1->pos(), QPoint(88, 496));
    // This also establishes that there are eleven bars, which the indexing of values below relies
    // on.
    QCOMPARE(ChartLabels(), QStringList({"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}));
    const std::vector<double> values = ChartValues();
    for (int j = 0; j < 11; ++j) {
        QCOMPARE(form_->Series1->XValue(j), double(j));
        // With all demes in one class the full bar is as high as the number of demes, and the
        // other ten are zero.
        QCOMPARE(values[std::size_t(j)], j == fullClass ? demes.toDouble() : 0.0);
        QCOMPARE(form_->Series1->Colour(j), kRed);
    }
}

void Unit1Test::summaryAndChartFollowTheDemes() {
    QVERIFY(ShowMain());
    // With a limit of one generation the state left by the run is the result of a single step from
    // 0.5, so the labels can be worked out again from the demes.
    SetTexts("10", "20", "0.5", "1");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    const kirvo::Simulation& sim = form_->Simulation();
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    // Every deme started at 0.5, so the fixed ones are those now at 0 or 1.
    int atEnds = 0;
    // Summed with extra precision where the platform's long double offers it. The order of
    // additions may still differ from the program's, hence the tolerance below instead of
    // equality.
    long double sum = 0;
    std::vector<double> classes(11, 0.0);
    // The demes are stored from index 1, so entry 0 of State.Q is left out.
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
    // The captions must be the stored results in the program's own number format, with the
    // separator that the form uses.
    QCOMPARE(form_->Label3->Caption(), QString::fromStdString(kirvo::RealToText(sim.Summary.AverageQ, point)));
    QCOMPARE(form_->Label4->Caption(), QString::fromStdString(kirvo::RealToText(sim.Summary.Fst, point)));
    QVERIFY(form_->Label3->Caption().toDouble() > 0.0 && form_->Label3->Caption().toDouble() < 1.0);
    QCOMPARE(ChartValues(), classes);
}

void Unit1Test::defaultsRunToLimitOrUntilAllFixed() {
    QVERIFY(ShowMain());
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    // With the default texts the outcome is random, so the test checks relations that hold for any
    // draw instead of fixed numbers.
    const int generation = form_->Label1->Caption().toInt();
    const int fixed = form_->Label2->Caption().toInt();
    // A run may end before generation 100 only if all ten demes are fixed. At the limit any number
    // of them may be.
    QVERIFY2(generation == 100 || (generation < 100 && fixed == 10), qPrintable(Labels()));
    QVERIFY(fixed <= 10);
    QCOMPARE(int{form_->Simulation().State.Generation}, generation);
    double demes = 0;
    for (double v : ChartValues()) {
        demes += v;
    }
    // Whatever classes the demes end in, each is in exactly one, so the heights add up to the
    // number of demes.
    QCOMPARE(demes, 10.0);
}

// ---------------------------------------------------------------- plot

void Unit1Test::plotFrame() {
    QVERIFY(ShowMain());
    // Every line lies on the x axis, so all else is the frame.
    SetTexts("10", "20", "0", "8");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    const QImage& image = form_->Canvas().Image();
    // The frame covers columns 0 to 684 and rows 0 to 439. Column 685 and row 440 are the first
    // ones outside and must still be undrawn, not merely white.
    for (int y = 0; y <= 439; ++y) {
        QVERIFY2(IsBlack(image, 0, y) && IsBlack(image, 684, y), qPrintable(QString("row %1").arg(y)));
        QVERIFY(IsBlank(image, 685, y));
    }
    for (int x = 0; x <= 684; ++x) {
        QVERIFY2(IsBlack(image, x, 0) && IsBlack(image, x, 439), qPrintable(QString("column %1").arg(x)));
        QVERIFY(IsBlank(image, x, 440));
    }
    // The four points just inside the corners show that the frame is one pixel wide, and the fifth
    // that the box is filled with white.
    for (const QPoint inside : {QPoint(1, 1), QPoint(683, 1), QPoint(1, 438), QPoint(683, 438), QPoint(300, 200)}) {
        QVERIFY(IsWhite(image, inside.x(), inside.y()));
    }
    // x axis, with the end tick painting (660, 400).
    for (int x = 40; x <= 660; ++x) {
        QVERIFY2(IsBlack(image, x, 400), qPrintable(QString("x axis at %1").arg(x)));
    }
    // One pixel before the start and one after the end fix the exact length of the axis.
    QVERIFY(IsWhite(image, 39, 400));
    QVERIFY(IsWhite(image, 661, 400));
    // Q axis; its end point (40, 30) is painted by the tick at Q = 1.
    for (int y = 30; y <= 400; ++y) {
        QVERIFY2(IsBlack(image, 40, y), qPrintable(QString("Q axis at %1").arg(y)));
    }
    QVERIFY(IsWhite(image, 40, 29));
    // The ticks on the x axis stand at the last generation and halfway: (40 + 660) / 2 = 350. They
    // cover rows 395 to 404, so row 405 is the excluded end point.
    for (const int x : {660, 350}) {
        for (int y = 395; y <= 404; ++y) {
            QVERIFY(IsBlack(image, x, y));
        }
        QVERIFY(IsWhite(image, x, 394));
        QVERIFY(IsWhite(image, x, 405));
    }
    // The ticks on the Q axis stand at Q = 1 on row 30 and at Q = 0.5 on row 215, which is halfway
    // between 30 and 400.
    for (const int y : {30, 215}) {
        for (int x = 35; x <= 44; ++x) {
            QVERIFY(IsBlack(image, x, y));
        }
        QVERIFY(IsWhite(image, 34, y));
        QVERIFY(IsWhite(image, 45, y));
    }
    // Nothing else right of the ticks and between the axes: all white.
    const QRect between(QPoint(46, 31), QPoint(683, 394));
    // Counting white pixels finds anything drawn there in whatever colour, which a search for
    // black would miss.
    QCOMPARE(CountColour(image, between, kWhite), between.width() * between.height());
}

// The middle tick shows half the limit, rounded to a whole number with ties going to the even one:
// 101 gives 50.5 and shows 50, while 103 gives 51.5 and shows 52. The last row uses the largest
// limit that the Generation box accepts.
void Unit1Test::tickTexts_data() {
    QTest::addColumn<QString>("generations");
    QTest::addColumn<QString>("middle");
    QTest::newRow("1") << "1" << "0";
    QTest::newRow("3: 1.5 rounds up to even") << "3" << "2";
    QTest::newRow("5: 2.5 rounds down to even") << "5" << "2";
    QTest::newRow("8") << "8" << "4";
    QTest::newRow("100") << "100" << "50";
    QTest::newRow("101") << "101" << "50";
    QTest::newRow("103") << "103" << "52";
    QTest::newRow("32767") << "32767" << "16384";
}

void Unit1Test::tickTexts() {
    QFETCH(QString, generations);
    QFETCH(QString, middle);
    QVERIFY(ShowMain());
    // Fixed in generation 1, far from every text.
    SetTexts("3", "20", "1.5", generations);
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    const QImage& image = form_->Canvas().Image();
    // Each position is the top-left corner of a text cell. The whole cell is compared, its white
    // ground included, so a line crossing a text would fail the check just as a wrong digit would.
    QVERIFY(ShowsText(image, {25, 405}, "0"));
    QVERIFY(ShowsText(image, {650, 405}, generations));
    QVERIFY(ShowsText(image, {340, 405}, middle));
    QVERIFY(ShowsText(image, {340, 425}, "Generations"));
    QVERIFY(ShowsText(image, {15, 25}, "1"));
    QVERIFY(ShowsText(image, {15, 205}, "0.5"));
    QVERIFY(ShowsText(image, {5, 205}, "Q"));
}

void Unit1Test::firstPiece_data() {
    // Rows follow 30 + 370 * (1 - Q) and columns 40 + 620 * g / limit. With a limit of 8,
    // generation 1 falls on 77.5, which rounds to 78 and gives column 118. With a limit of 1 it is
    // the end of the axis, column 660.
    QTest::addColumn<QString>("q");
    QTest::addColumn<QString>("generations");
    QTest::addColumn<QPoint>("from");  // PlotX(0), PlotY(InitialQ)
    QTest::addColumn<QPoint>("to");    // PlotX(1), the row of Q = 1 or Q = 0
    QTest::addColumn<QRect>("area");   // where nothing but the piece is black
    // PlotY(1.5) = -185 + 30: the piece comes in over the client area's top
    // edge. Every deme is fixed, so the run ends with this piece: nothing
    // follows on the row of Q = 1.
    QTest::newRow("from above the window") << "1.5" << "8" << QPoint(40, -155) << QPoint(118, 30)
                                           << QRect(QPoint(46, 1), QPoint(683, 30));
    QTest::newRow("one generation: whole axis") << "1.5" << "1" << QPoint(40, -155) << QPoint(660, 30)
                                                << QRect(QPoint(46, 1), QPoint(683, 30));
    // PlotY(-0.2) = 444 + 30: the piece starts below the plot box.
    QTest::newRow("from below the box") << "-0.2" << "8" << QPoint(40, 474) << QPoint(118, 400)
                                        << QRect(QPoint(40, 401), QPoint(130, 490));
    // PlotY(-0.25): 462.5 rounds to the even 462, so the piece starts at row 492, not 493.
    QTest::newRow("half rounds to even") << "-0.25" << "8" << QPoint(40, 492) << QPoint(118, 400)
                                         << QRect(QPoint(40, 401), QPoint(130, 495));
}

void Unit1Test::firstPiece() {
    QFETCH(QString, q);
    QFETCH(QString, generations);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, area);
    QVERIFY(ShowMain());
    SetTexts("5", "20", q, generations);
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    const QImage& image = form_->Canvas().Image();
    // The problem text goes into the failure message, so a failing row names the pixel concerned.
    const QString problem = PieceProblem(image, from, to, area);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // A start above the window, such as row -155, has no pixel to look at. The starts below the
    // box do, and that pixel must be painted.
    if (image.valid(from)) {
        QVERIFY(IsBlack(image, from.x(), from.y()));
    }
}

void Unit1Test::demesAtOneRunAlongTheTopRow() {
    QVERIFY(ShowMain());
    // Demes starting at 1 are never counted as fixed: every generation adds a
    // horizontal piece at the row of Q = 1 up to the last generation's column,
    // which is the end point and stays unpainted.
    SetTexts("4", "20", "1", "8");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("8"));
    const QImage& image = form_->Canvas().Image();
    for (int x = 35; x <= 661; ++x) {
        // Compares two truth values, so one loop checks both that columns 35 to 659 are black and
        // that 660 and 661 are not. The first few columns are black because of the tick at Q = 1,
        // which begins at column 35.
        QVERIFY2(IsBlack(image, x, 30) == (x < 660), qPrintable(QString("row 30 at %1").arg(x)));
    }
    // The area has 683 - 46 + 1 = 638 columns. There are 29 rows above the line and 364 between it
    // and the ticks of the x axis, and all of them must be white.
    QCOMPARE(CountColour(image, QRect(QPoint(46, 1), QPoint(683, 29)), kWhite), 638 * 29);
    QCOMPARE(CountColour(image, QRect(QPoint(46, 31), QPoint(683, 394)), kWhite), 638 * 364);
}

void Unit1Test::linesOutsideTheBoxStayUnderControls() {
    QVERIFY(ShowMain());
    SetTexts("2", "20", "-0.2", "8");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    // Lets waiting paints finish, so the screen and the kept image can be compared.
    QCoreApplication::processEvents();
    const QImage& kept = form_->Canvas().Image();
    // The same pixels are looked at in three ways: the kept image, the real screen, and a fresh
    // rendering of the client area.
    const QImage screen = OnScreen(*form_);
    const QImage client = form_->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Rows 440 to 471 lie outside the box and under no control: the line shows there.
    int shown = 0;
    for (int y = 440; y <= 471; ++y) {
        for (int x = 40; x <= 80; ++x) {
            if (IsBlack(kept, x, y)) {
                ++shown;
                QVERIFY(IsBlack(screen, x, y));
                QVERIFY(IsBlack(client, x, y));
            }
        }
    }
    // The line goes from (40, 474) to (118, 400), so it moves roughly one column per row and has a
    // pixel on each of the 32 rows. Without this count the loop would also pass if no line had
    // been drawn at all.
    QVERIFY(shown >= 30);
    // Rows 472 and 473 lie under "Result Summary": the label is on top.
    const QRect heading = form_->Label10->geometry();
    int covered = 0;
    for (int x = 40; x <= 45; ++x) {
        for (int y = 472; y <= 473; ++y) {
            covered += IsBlack(kept, x, y) ? 1 : 0;
        }
    }
    // Makes sure that the line really runs beneath the label in the kept image. Otherwise the
    // label's clean look below would prove nothing.
    QVERIFY(covered >= 2);
    const QImage headingLook = form_->Label10->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The label is opaque: its whole rectangle looks the same as when it is rendered alone.
    QCOMPARE(screen.copy(heading), headingLook);
    QCOMPARE(client.copy(heading), headingLook);
}

void Unit1Test::eachRunStartsWithACleanBox() {
    QVERIFY(ShowMain());
    SetTexts("3", "20", "1", "8");
    ClickRun();
    // Confirms that the first run left its line on the row of Q = 1, so that its absence after the
    // second run means something.
    QVERIFY(IsBlack(form_->Canvas().Image(), 300, 30));
    SetTexts("3", "20", "-0.2", "8");
    ClickRun();
    // A deep copy, because the next run draws on the canvas again while this picture is being
    // kept.
    const QImage afterLost = form_->Canvas().Image().copy();
    // The rectangle covers columns 46 to 659 of row 30, the part beyond the tick where the first
    // run's line lay.
    QCOMPARE(CountColour(afterLost, QRect(46, 30, 614, 1), kBlack), 0);
    // The rectangle has 30 rows, 441 to 470, and the second run's line crosses each of them at
    // least once.
    QVERIFY(CountColour(afterLost, QRect(40, 441, 40, 30), kBlack) >= 30);
    SetTexts("3", "20", "1", "8");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    // The lines the last run drew outside the box are gone as well.
    const QImage& image = form_->Canvas().Image();
    // Rows 440 to 620 across the width of the box, where the second run had drawn below the frame.
    QCOMPARE(CountColour(image, QRect(0, 440, 685, 181), kBlack), 0);
    // The second run's line passed through this very pixel: on row 450 it is 24 / 74 of the way,
    // at column 40 + 25.3, about 65. It must be undrawn again, not painted over in white.
    QVERIFY(IsBlank(image, 65, 450));
    QCoreApplication::processEvents();
    QCOMPARE(OnScreen(*form_).pixelColor(65, 450), TApplication::ButtonFaceColor());
}

void Unit1Test::plotStaysAfterRepaint() {
    QVERIFY(ShowMain());
    SetTexts("3", "20", "1", "8");
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    // Hiding and showing the window makes it paint itself again without a new run, so the plot has
    // to come from the kept image.
    form_->hide();
    QVERIFY(ShowMain());
    // The first round checks the window after it is shown again, the second after the explicit
    // repaint at the end of the loop body.
    for (int round = 0; round < 2; ++round) {
        const QImage screen = OnScreen(*form_);
        const QImage client = form_->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QImage& image : {screen, client}) {
            QVERIFY(IsBlack(image, 0, 0));
            QVERIFY(IsBlack(image, 684, 439));
            QVERIFY(IsBlack(image, 684, 0));
            QVERIFY(IsWhite(image, 300, 200));
            QVERIFY(IsBlack(image, 300, 30));
            QVERIFY(IsBlack(image, 300, 400));
            // Column 685 is the first one right of the frame and must show the window's own
            // colour.
            QCOMPARE(image.pixelColor(685, 200), TApplication::ButtonFaceColor());
        }
        form_->Client()->repaint();
    }
}

void Unit1Test::screenShowsPlotAtOnceLabelsAndChartAfterTheRun() {
    QVERIFY(ShowMain());
    // Taken before the typing, which does not touch the label and chart areas that are compared
    // later.
    const QImage before = OnScreen(*form_);
    SetTexts("4", "20", "1", "8");
    // Handles the repaints caused by the typing now, so the event loop is quiet when the click
    // comes.
    QCoreApplication::processEvents();
    ClickRun();
    QVERIFY(boxes_->Seen.empty());
    // Nothing has run the event loop since the click: the plot is on the
    // screen, the labels and the chart still look as before.
    const QImage during = OnScreen(*form_);
    QVERIFY(IsBlack(during, 0, 0));
    QVERIFY(IsBlack(during, 300, 30));
    QVERIFY(IsWhite(during, 300, 200));
    // Wide enough for the caption "8", although Label1 itself is just 3 pixels wide while it is
    // empty.
    const QRect generation(88, 496, 20, 13);
    QCOMPARE(during.copy(generation), before.copy(generation));
    QCOMPARE(during.copy(form_->Chart1->geometry()), before.copy(form_->Chart1->geometry()));
    // Red is the colour of the bars, so none may be visible yet.
    QCOMPARE(CountColour(during, form_->Chart1->geometry(), kRed), 0);
    // Once the event loop runs they show the last generation.
    QTRY_VERIFY(CountColour(OnScreen(*form_), generation, kBlack) > 0);
    QTRY_VERIFY(CountColour(OnScreen(*form_), form_->Chart1->geometry(), kRed) > 100);
    QVERIFY(IsBlack(OnScreen(*form_), 300, 30));
}

// ---------------------------------------------------------------- failures

void Unit1Test::failingRun_data() {
    QTest::addColumn<QStringList>("texts");   // No of Demes, Deme size, Initial Q, Generation
    QTest::addColumn<QString>("message");     // as the error box shows it
    QTest::addColumn<bool>("drawsFrame");     // true: the box and the chart are set up before it fails
    // Takes the four texts in the order that SetTexts() expects.
    const auto texts = [](const char* a, const char* b, const char* c, const char* d) {
        return QStringList{a, b, c, d};
    };
    QTest::newRow("letters for demes") << texts("abc", "20", "0.5", "100") << "'abc' is not a valid integer value." << false;
    // All four texts are bad, and the message names the first one, so the boxes are read from top
    // to bottom and reading stops at the first failure.
    QTest::newRow("first failing box wins") << texts("abc", "x", "?", "-") << "'abc' is not a valid integer value." << false;
    QTest::newRow("empty deme size") << texts("10", "", "0.5", "100") << "'' is not a valid integer value." << false;
    QTest::newRow("blank after digits") << texts("10", "20", "0.5", "100 ") << "'100 ' is not a valid integer value."
                                        << false;
    QTest::newRow("empty initial Q") << texts("10", "20", "", "100") << "'' is not a valid floating point value." << false;
    QTest::newRow("comma under a point") << texts("10", "20", "0,5", "100")
                                         << "'0,5' is not a valid floating point value." << false;
    // The text is a well-formed number, but 1e400 exceeds the largest double, about 1.8e308, so
    // the message is not the one for unreadable text.
    QTest::newRow("Q beyond double") << texts("10", "20", "1e400", "100") << "Floating point overflow." << false;
    QTest::newRow("deme size 0") << texts("10", "0", "0.5", "100") << "Floating point division by zero." << false;
    QTest::newRow("generation 0") << texts("10", "20", "0.5", "0") << "Invalid floating point operation." << false;
    // Both values are bad on their own. That no frame is drawn shows that the generation limit
    // fails first, since the missing demes alone fail after the frame is up.
    QTest::newRow("generation 0 and no demes") << texts("0", "20", "0.5", "0") << "Invalid floating point operation."
                                               << false;
    QTest::newRow("no demes") << texts("0", "20", "0.5", "100") << "Invalid floating point operation." << true;
    QTest::newRow("more demes than the tables hold")
        << texts("101", "20", "0.5", "100") << "No of Demes must be from 1 to 100; '101' is out of range." << false;
    QTest::newRow("negative generation limit")
        << texts("10", "20", "0.5", "-1") << "Generation must be from 1 to 32767; '-1' is out of range." << false;
    // The message quotes the text from the box and not the number it was converted to.
    QTest::newRow("hexadecimal out of range, quoted as typed")
        << texts("$FFFFFFFF", "20", "0.5", "100") << "No of Demes must be from 1 to 100; '$FFFFFFFF' is out of range."
        << false;
}

void Unit1Test::failingRun() {
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(bool, drawsFrame);
    QVERIFY(ShowMain());
    // Types the row's texts, runs, and checks the one error box that must appear. A failed check
    // inside returns from the lambda alone, which is why the test asks currentTestFailed() after
    // each use.
    const auto fail = [&] {
        SetTexts(texts[0], texts[1], texts[2], texts[3]);
        const std::size_t seen = boxes_->Seen.size();
        ClickRun();
        // Exactly one more box, so a failure is neither swallowed nor reported twice.
        QCOMPARE(boxes_->Seen.size(), seen + 1);
        const SeenErrorBox& box = boxes_->Seen.back();
        // The program file's name gives the caption: here the test's own.
        QCOMPARE(box.Title, TApplication::Title());
        // Fixes the spelling of the caption as well: a capital at the start and lower case after
        // it.
        QCOMPARE(box.Title, QStringLiteral("Unit1test"));
        QCOMPARE(box.Text, message);
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.Modality, Qt::ApplicationModal);
        QCOMPARE(box.FloatingPointFlags, 0);
        // A failing run leaves the boxes as typed, so the user can correct the text.
        QCOMPARE(QStringList({form_->Edit1->text(), form_->Edit2->text(), form_->Edit3->text(), form_->Edit4->text()}),
                 texts);
        // The main window gets its activation back some time after the box closes, hence the
        // repeated check. The next typing starts from an active window.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form_.get()));
    };
    const QStringList zeros(11, "0");
    // For failures that come after the set-up: frame, axes, tick texts and a chart of eleven zero
    // bars are there, but no line of any deme, either in the box or below it.
    const auto checkDrawnFrameOnly = [&] {
        const QImage& image = form_->Canvas().Image();
        QVERIFY(IsBlack(image, 0, 0));
        QVERIFY(IsBlack(image, 684, 439));
        QVERIFY(IsBlack(image, 40, 30));
        // The text at the right tick is the limit typed for this row, so the box was drawn for
        // this run and not left from the one before.
        QVERIFY(ShowsText(image, {650, 405}, texts[3]));
        QCOMPARE(CountColour(image, QRect(QPoint(41, 1), QPoint(683, 29)), kBlack), 0);
        QCOMPARE(CountColour(image, QRect(QPoint(46, 31), QPoint(683, 394)), kBlack), 0);
        QCOMPARE(CountColour(image, QRect(QPoint(0, 440), QPoint(700, 620)), kBlack), 0);
        QCOMPARE(ChartValues(), std::vector<double>(11, 0.0));
        QCOMPARE(ChartLabels(), QStringList({"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}));
    };

    // Before the first run: the bare window stays bare.
    fail();
    if (QTest::currentTestFailed()) return;
    if (drawsFrame) {
        checkDrawnFrameOnly();
    } else {
        QVERIFY(NothingDrawn(form_->Canvas().Image()));
        QCOMPARE(form_->Series1->Count(), 0);
    }
    // The result labels stay untouched in both cases, as they are written after a run that
    // succeeds.
    QCOMPARE(Labels(), QStringLiteral("|||"));

    // After a sound run: its picture stays, or only the box is drawn anew.
    SetTexts("7", "20", "1.5", "8");
    ClickRun();
    // A start at 1.5 fixes all seven demes in generation 1, which gives a known picture and known
    // labels to compare with after the next failure.
    QCOMPARE(Labels(), QStringLiteral("1|7|1|0"));
    // A deep copy, so the failing run can't change the picture it is compared with.
    const QImage picture = form_->Canvas().Image().copy();
    const std::vector<double> bars = ChartValues();
    fail();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Labels(), QStringLiteral("1|7|1|0"));
    if (drawsFrame) {
        checkDrawnFrameOnly();
    } else {
        // The entire image must be unchanged, which shows that these failures come before anything
        // is cleared or drawn.
        QVERIFY(form_->Canvas().Image() == picture);
        QCOMPARE(ChartValues(), bars);
    }

    // The next sound run computes normally.
    SetTexts("10", "20", "0.5", "1");
    ClickRun();
    // Two boxes in total, one from each call of fail(). The runs with valid texts added none.
    QCOMPARE(boxes_->Seen.size(), std::size_t(2));
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    QCOMPARE(form_->Label3->Caption(),
             QString::fromStdString(kirvo::RealToText(form_->Simulation().Summary.AverageQ, ".")));
    QVERIFY(IsBlack(form_->Canvas().Image(), 0, 0));
}

void Unit1Test::decimalComma_data() {
    QTest::addColumn<bool>("atStart");  // true: the locale is set before the window is made
    QTest::newRow("read when the window is made") << true;
    QTest::newRow("read again when the settings change") << false;
}

void Unit1Test::decimalComma() {
    QFETCH(bool, atStart);
    // Changes the default for the whole process. cleanup() sets it back.
    QLocale::setDefault(kCommaLocale);
    if (atStart) {
        // The windows from init() were made under the point locale, so they are replaced. The form
        // is again created before the help window, as in init().
        help_.reset();
        form_.reset();
        form_ = std::make_unique<TForm1>();
        help_ = std::make_unique<TForm2>();
        form_->UseHelpWindow(*help_);
    } else {
        // Changing the default alone does not reach an existing form: it keeps its separator until
        // the event arrives.
        QCOMPARE(form_->DecimalSeparator(), QStringLiteral("."));
        QEvent changed(QEvent::LocaleChange);
        // sendEvent() delivers at once, so the new separator can be checked on the next line
        // without running the event loop.
        QCoreApplication::sendEvent(form_.get(), &changed);
    }
    QCOMPARE(form_->DecimalSeparator(), QStringLiteral(","));
    QVERIFY(ShowMain());

    // The starting text no longer reads.
    SetTexts("10", "20", "0.5", "1");
    ClickRun();
    // The text "0.5" is refused because the point is no separator now, and the run ends before it
    // writes a label.
    QCOMPARE(boxes_->Seen.size(), std::size_t(1));
    QCOMPARE(boxes_->Seen.back().Text, QStringLiteral("'0.5' is not a valid floating point value."));
    QCOMPARE(Labels(), QStringLiteral("|||"));

    Type(form_->Edit3, "0,5");
    ClickRun();
    // Still the one box from before, so "0,5" was accepted.
    QCOMPARE(boxes_->Seen.size(), std::size_t(1));
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    QCOMPARE(form_->Label3->Caption(),
             QString::fromStdString(kirvo::RealToText(form_->Simulation().Summary.AverageQ, ",")));
    QVERIFY(!form_->Label3->Caption().contains(QLatin1Char('.')));
    QCOMPARE(ChartLabels(), QStringList({"0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8", "0,9", "1"}));
    // Guards the next check: if the font drew both separators alike, finding "0,5" in the plot
    // would prove nothing.
    QVERIFY(WrittenText("0,5") != WrittenText("0.5"));
    QVERIFY(ShowsText(form_->Canvas().Image(), {15, 205}, "0,5"));

    // Back to a point: the comma text now fails, and the point text reads again.
    QLocale::setDefault(kPointLocale);
    QEvent changed(QEvent::LocaleChange);
    QCoreApplication::sendEvent(form_.get(), &changed);
    QCOMPARE(form_->DecimalSeparator(), QStringLiteral("."));
    // The box still holds "0,5" from the last run, and nothing is retyped on purpose.
    ClickRun();
    QCOMPARE(boxes_->Seen.size(), std::size_t(2));
    QCOMPARE(boxes_->Seen.back().Text, QStringLiteral("'0,5' is not a valid floating point value."));
    Type(form_->Edit3, "0.5");
    ClickRun();
    QCOMPARE(boxes_->Seen.size(), std::size_t(2));
    // The plot text at the middle of the Q axis follows the new separator with the next run that
    // succeeds.
    QVERIFY(ShowsText(form_->Canvas().Image(), {15, 205}, "0.5"));
    QCOMPARE(form_->Series1->Label(1), QStringLiteral("0.1"));
}

// ---------------------------------------------------------------- help and keys

void Unit1Test::helpShowsOneHelpWindowWhereItWasLeft() {
    QVERIFY(ShowMain());
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    QVERIFY(help_->isVisible());
    // Activation arrives after the show, so it is waited for, while visibility and position can be
    // checked at once.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(help_.get()));
    QCOMPARE(help_->pos(), QPoint(166, 152));
    QCOMPARE(help_->windowTitle(), QStringLiteral("Help"));
    // Not modal: the main window still runs.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // A run started while the help window is open must finish as usual, which a modal window would
    // prevent.
    SetTexts("3", "20", "1.5", "1");
    ClickRun();
    QCOMPARE(form_->Label1->Caption(), QStringLiteral("1"));
    QVERIFY(help_->isVisible());

    // Moves the window away from its first place, so that the second opening can tell a remembered
    // position from the default one.
    help_->move(300, 210);
    QTest::mouseClick(help_->Button1, Qt::LeftButton);
    // Closing hides the help window and leaves the object alive, so the same window can be shown
    // again below.
    QVERIFY(!help_->isVisible());
    QVERIFY(form_->isVisible());

    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    QVERIFY(help_->isVisible());
    QCOMPARE(help_->pos(), QPoint(300, 210));
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(help_.get()));

    // Help again while it is up only brings it to the front.
    form_->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form_.get()));
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(help_.get()));
    QCOMPARE(help_->pos(), QPoint(300, 210));
    // Counts the visible help windows among all top-level windows. A second one made by another
    // click would be found here even if it covered the first exactly.
    int helpWindows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        helpWindows += qobject_cast<TForm2*>(window) != nullptr && window->isVisible() ? 1 : 0;
    }
    QCOMPARE(helpWindows, 1);
    QVERIFY(boxes_->Seen.empty());
}

// Each row names the control with the focus, the key, and whether a run or the help window must
// follow. Return and Enter are separate key codes in Qt, so both are tried on Run.
void Unit1Test::keys_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<bool>("helps");
    QTest::newRow("Return in No of Demes") << "Edit1" << int(Qt::Key_Return) << false << false;
    QTest::newRow("Enter in Generation") << "Edit4" << int(Qt::Key_Enter) << false << false;
    QTest::newRow("Escape on Run") << "Button1" << int(Qt::Key_Escape) << false << false;
    QTest::newRow("Space on Run") << "Button1" << int(Qt::Key_Space) << true << false;
    QTest::newRow("Return on Run") << "Button1" << int(Qt::Key_Return) << true << false;
    QTest::newRow("Enter on Run") << "Button1" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Space on Help") << "Button2" << int(Qt::Key_Space) << false << true;
    QTest::newRow("Escape on Help") << "Button2" << int(Qt::Key_Escape) << false << false;
}

void Unit1Test::keys() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, runs);
    QFETCH(bool, helps);
    QVERIFY(ShowMain());
    // These texts end in generation 1 whatever the random draws are, so a run leaves a known "1"
    // in Label1.
    SetTexts("3", "20", "1.5", "1");
    const std::map<QString, QWidget*> byName{
        {"Edit1", form_->Edit1}, {"Edit4", form_->Edit4}, {"Button1", form_->Button1}, {"Button2", form_->Button2}};
    QWidget* control = byName.at(target);
    control->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), control);
    // A key click is a press and a release. That matters for Space, which triggers a button on the
    // release.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCoreApplication::processEvents();
    // A run shows in two places, the label and the corner of the frame. Both must stay empty when
    // the key is not meant to start one.
    QCOMPARE(form_->Label1->Caption(), runs ? QStringLiteral("1") : QString());
    QCOMPARE(IsBlack(form_->Canvas().Image(), 0, 0), runs);
    QCOMPARE(help_->isVisible(), helps);
    QVERIFY(boxes_->Seen.empty());
}

// Supplies the program's main function for this test class. The include after it is needed because
// the class with Q_OBJECT is defined in this source file, so its moc code must be compiled here as
// well.
KIRVO_WINDOW_TEST_MAIN(Unit1Test)
#include "Unit1Test.moc"
