#include "TApplication.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <cfenv>

#include "FontFiles.h"
#include "SimulationError.h"

namespace kirvo::platform {

namespace {

// Family name the font file registers.
constexpr auto kWindowFontFamily = "MS Sans Serif";
// The font's 13-pixel strike: 11-pixel characters on a 13-pixel line (8 points at 96 dpi).
constexpr int kWindowFontPixels = 13;
// A stand-in sans font of this size also gives a line of about 13 pixels.
constexpr int kFallbackFontPixels = 11;
// Side of the program's icon, pixels.
constexpr int kIconSide = 32;

bool windowFontTried = false;  // RegisterWindowFont has run
bool windowFontFound = false;  // the font file gave "MS Sans Serif"

// White plot box with a black outline, the Q axis and the generation axis.
void DrawIconFrame(QPainter& painter) {
    painter.fillRect(0, 0, kIconSide, kIconSide, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kIconSide - 1, kIconSide - 1);
    painter.drawLine(5, 4, 5, 26);
    painter.drawLine(5, 26, 28, 26);
}

// One deme's line through six points, in colour.
void DrawIconDrift(QPainter& painter, QColor colour, const QPoint (&points)[6]) {
    painter.setPen(colour);
    painter.drawPolyline(points, 6);
}

// The 32 x 32 program picture: a small drift plot.
QPixmap DrawIcon() {
    QPixmap picture(kIconSide, kIconSide);
    QPainter painter(&picture);
    DrawIconFrame(painter);
    // Three demes drifting away from Q = 0.5: one fixed, one lost, one still segregating.
    DrawIconDrift(painter, QColor(0, 0, 200), {{6, 15}, {10, 11}, {14, 12}, {18, 7}, {22, 5}, {28, 5}});
    DrawIconDrift(painter, QColor(200, 0, 0), {{6, 15}, {10, 18}, {14, 17}, {18, 22}, {22, 25}, {28, 25}});
    DrawIconDrift(painter, QColor(0, 140, 0), {{6, 15}, {10, 14}, {14, 18}, {18, 14}, {22, 16}, {28, 13}});
    return picture;
}

// message as the error box shows it (full stop rule of the program's errors).
QString WithFullStop(const QString& message) {
    return QString::fromStdString(kirvo::WithFullStop(message.toStdString()));
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Only the main form's close ends the program, not the last window closed.
    setQuitOnLastWindowClosed(false);
    RegisterWindowFont();
    setWindowIcon(ProgramIcon());
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
        return true;
    }
}

QString TApplication::Title() {
    QString program = applicationFilePath();
    if (program.isEmpty() && !arguments().isEmpty()) {
        program = arguments().constFirst();
    }
    return TitleFor(program);
}

QString TApplication::TitleFor(const QString& programPath) {
    const qsizetype slash = std::max(programPath.lastIndexOf(QLatin1Char('/')), programPath.lastIndexOf(QLatin1Char('\\')));
    const QString name = programPath.mid(slash + 1).section(QLatin1Char('.'), 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

void TApplication::ShowErrorBox(const QString& message) {
    const QPointer<QWidget> previous = activeWindow();
    QMessageBox box(QMessageBox::Critical, Title(), WithFullStop(message), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (previous != nullptr && previous->isVisible()) {
        previous->activateWindow();
    }
}

void TApplication::ShowException(const std::exception& error) {
    // The failed computation may have left flags that would fail the next command.
    std::feclearexcept(FE_ALL_EXCEPT);
    ShowErrorBox(QString::fromUtf8(error.what()));
}

void TApplication::RegisterWindowFont() {
    if (windowFontTried) {
        return;
    }
    windowFontTried = true;
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(WindowFontFile(kWindowFontFamily)));
    windowFontFound = id != -1 && QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(kWindowFontFamily));
}

QFont TApplication::WindowFont() {
    RegisterWindowFont();
    QFont font = windowFontFound ? QFont(QString::fromLatin1(kWindowFontFamily))
                                 : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(windowFontFound ? kWindowFontPixels : kFallbackFontPixels);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QIcon TApplication::ProgramIcon() { return QIcon(DrawIcon()); }

QColor TApplication::ButtonFaceColor() { return {240, 240, 240}; }

QColor TApplication::WindowTextColor() { return Qt::black; }

}  // namespace kirvo::platform
