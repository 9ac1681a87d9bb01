#include "TApplication.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "Contrast.h"
#include "FloatingPoint.h"
#include "FontFiles.h"
#include "SimulationError.h"

namespace kirvo::platform {

namespace {

// Family name the font file registers.
constexpr auto kWindowFontFamily = "MS Sans Serif";
// The font's 13-pixel strike: 11-pixel characters on a 13-pixel line (8 points at 96 dpi).
constexpr int kWindowFontPixels = 13;
// The scalable face standing in for the bitmap font, first found first; all
// three share the metrics of Arial.
const QStringList kScalableFamilies{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")};
// Its size: 11-pixel characters on a line of about 13 pixels, like the bitmap font.
constexpr int kScalablePixels = 11;
// Its width in per cent: Arial's letters are about 5 % wider than the bitmap font's.
constexpr int kScalableStretch = 95;
// Error box: the text wraps at this share of the screen's width (per cent)...
constexpr int kErrorTextScreenPercent = 60;
// ...within the widest box Qt's message box takes: on screens wider than
// 1024 pixels the screen less 480 pixels, at most 1000; beside the text it
// holds the icon and its margins, this many pixels.
constexpr int kWideScreen = 1024;
constexpr int kScreenLeftOver = 480;
constexpr int kWidestBox = 1000;
constexpr int kBoxBesideText = 130;
// A word longer than this many characters gets a break opportunity after every such piece.
constexpr qsizetype kLongestUnbrokenWord = 40;
// Invisible break opportunity inside a long word.
constexpr QChar kZeroWidthSpace(0x200B);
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

// message as every error box shows it: its full stop, and cut in its middle when long.
QString ShownMessage(const QString& message) {
    return QString::fromStdString(kirvo::ShownMessage(message.toStdString()));
}

// Word wrap breaks only between words: a long word gets invisible break opportunities.
QString BreakableWords(const QString& text) {
    QString broken;
    broken.reserve(text.size() + text.size() / kLongestUnbrokenWord);
    qsizetype wordLength = 0;
    for (const QChar character : text) {
        wordLength = character.isSpace() ? 0 : wordLength + 1;
        if (wordLength > kLongestUnbrokenWord && !character.isLowSurrogate()) {
            broken += kZeroWidthSpace;
            wordLength = 1;
        }
        broken += character;
    }
    return broken;
}

// The device-pixel ratio of the screen the windows open on.
qreal PrimaryScreenRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

// The value after the last -name (or --name) among the program's arguments, or nullptr.
const char* OptionValue(int argc, char** argv, std::string_view name) {
    const char* value = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view argument = argv[i];
        // Qt takes its options with one dash or two.
        if (argument.starts_with("--")) argument.remove_prefix(1);
        if (argument.starts_with('-') && argument.substr(1) == name) value = argv[i + 1];
    }
    return value;
}

// The platform plugins Qt tries in turn ("xcb", "wayland", "offscreen", ...,
// without their options), picked as Qt picks them: -platform, else
// QT_QPA_PLATFORM, else X11, after Wayland in a Wayland session.
QStringList PlatformsToTry(int argc, char** argv) {
    QString names = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (const char* given = OptionValue(argc, argv, "platform"); given != nullptr) {
        names = QString::fromLocal8Bit(given);
    }
    if (names.isEmpty()) {
        names = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ? QStringLiteral("wayland;xcb")
                                                                                        : QStringLiteral("xcb");
    }
    QStringList platforms;
    for (const QString& entry : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        platforms.append(entry.section(QLatin1Char(':'), 0, 0));
    }
    return platforms;
}

// Whether an X server answers at display (nullptr: DISPLAY's) and lets this program in.
bool XDisplayOpens(const char* display) {
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

// Whether something accepts a connection on the Unix socket at path.
bool UnixSocketAccepts(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int socketFile = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFile < 0) return false;
    const bool accepted = connect(socketFile, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(socketFile);
    return accepted;
}

// Whether a Wayland compositor listens where libwayland connects: a connection
// handed over in WAYLAND_SOCKET, else WAYLAND_DISPLAY (wayland-0 when unset),
// a path of its own or a name in XDG_RUNTIME_DIR.
bool WaylandDisplayOpens() {
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return true;
    QString socketPath = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (!socketPath.startsWith(QLatin1Char('/'))) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) return false;
        socketPath = runtime + QLatin1Char('/') + socketPath;
    }
    return UnixSocketAccepts(QFile::encodeName(socketPath));
}

// Whether Qt's Wayland platform plugin is installed (Debian's qt6-wayland is optional).
bool WaylandPluginInstalled() {
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    return std::any_of(folders.cbegin(), folders.cend(), [](const QString& folder) {
        return !QDir(folder + QStringLiteral("/platforms")).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
    });
}

// Whether Qt can start on platform: X11 and Wayland need their display; the
// other platforms (offscreen, vnc, ...) report their own problems.
bool PlatformOpens(const QString& platform, const char* xDisplay) {
    if (platform == QLatin1String("xcb")) return XDisplayOpens(xDisplay);
    if (platform.startsWith(QLatin1String("wayland"))) return WaylandPluginInstalled() && WaylandDisplayOpens();
    return true;
}

}  // namespace

void TApplication::RequireDisplay(int argc, char** argv) {
    const char* xDisplay = OptionValue(argc, argv, "display");
    const QStringList platforms = PlatformsToTry(argc, argv);
    const bool opens = std::any_of(platforms.cbegin(), platforms.cend(),
                                   [xDisplay](const QString& platform) { return PlatformOpens(platform, xDisplay); });
    if (!opens) throw std::runtime_error(kNoDisplayMessage);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Only the main form's close ends the program, not the last window closed.
    setQuitOnLastWindowClosed(false);
    RegisterWindowFont();
    setWindowIcon(ProgramIcon());
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Last resort only: a command's errors are shown by the command's own
    // handler (TButton), before they could unwind through Qt's code, which is
    // built without exception support. This catches what a future handler
    // might let escape.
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
    QMessageBox box(QMessageBox::Critical, Title(), BoxText(message), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    if (auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); text != nullptr) {
        // The box sizes itself from its text's least width: a long text
        // then wraps at about 60 % of the screen, a short one keeps its width.
        text->setWordWrap(true);
        text->setMinimumWidth(std::min(text->fontMetrics().horizontalAdvance(box.text()), ErrorBoxTextWidth()));
        // The invisible breaks are for wrapping only: a screen reader reads the words whole.
        text->setAccessibleName(ShownMessage(message));
    }
    box.exec();
    if (previous != nullptr && previous->isVisible()) {
        previous->activateWindow();
    }
}

void TApplication::ShowException(const std::exception& error) {
    // The failed computation may have left flags that would fail the next command.
    kirvo::ClearFloatingPointErrors();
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

QString TApplication::BoxText(const QString& message) {
    return BreakableWords(ShownMessage(message));
}

int TApplication::ErrorBoxTextWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : kWideScreen;
    const int widestBox = screenWidth <= kWideScreen ? screenWidth : std::min(screenWidth - kScreenLeftOver, kWidestBox);
    return std::min(screenWidth * kErrorTextScreenPercent / 100, widestBox - kBoxBesideText);
}

QFont TApplication::WindowFont() { return WindowFontAt(PrimaryScreenRatio()); }

QFont TApplication::WindowFontAt(qreal devicePixelRatio) {
    RegisterWindowFont();
    if (!windowFontFound || devicePixelRatio != 1.0) {
        return ScalableFace();
    }
    QFont font(QString::fromLatin1(kWindowFontFamily));
    font.setPixelSize(kWindowFontPixels);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QFont TApplication::ScalableFace() {
    QFont font;
    font.setFamilies(kScalableFamilies);
    font.setPixelSize(kScalablePixels);
    font.setStretch(kScalableStretch);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    // Unhinted glyphs keep the face's own widths at every scale, so the
    // spacing stays even and the widths stay those measured.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QIcon TApplication::ProgramIcon() { return QIcon(DrawIcon()); }

QColor TApplication::ButtonFaceColor() { return QGuiApplication::palette().color(QPalette::Active, QPalette::Button); }

QColor TApplication::WindowTextColor() { return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText); }

QColor TApplication::OutlineColor() {
    return LeastStandingOut(ButtonFaceColor(), WindowTextColor(), kLeastOutlineContrast);
}

}  // namespace kirvo::platform
