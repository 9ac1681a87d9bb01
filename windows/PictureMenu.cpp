#include "PictureMenu.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include "NameOnlyIconProvider.h"
#include "PictureWriter.h"
#include "RunCommand.h"
#include "RunLink.h"
#include "SimulationError.h"
#include "TApplication.h"
#include "Unit1.h"
#include "WindowPrint.h"

namespace kirvo {
namespace {

// The file kinds offered, in PictureWriter's suffixes.
const QString kFilters = QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)");

// Whether suffix names a kind of picture PictureWriter writes, in any case.
bool IsPictureSuffix(const QString& suffix) {
    const QString lower = suffix.toLower();
    return lower == "png" || lower == "svg" || lower == "pdf";
}

// The suffix a filter names: "PNG image (*.png)" gives "png".
QString SuffixOf(const QString& filter) {
    const qsizetype dot = filter.lastIndexOf('.');
    return filter.mid(dot + 1).chopped(1);
}

// What the save dialog's "Part:" box offers, in its order.
struct PartChoice {
    const char* Caption;        // the box's text
    PictureWriter::Part Part;   // the picture's part
};
constexpr PartChoice kParts[] = {{QT_TRANSLATE_NOOP("kirvo::PictureMenu", "Whole window"), PictureWriter::Part::Window},
                                 {QT_TRANSLATE_NOOP("kirvo::PictureMenu", "Plot box"), PictureWriter::Part::Plot},
                                 {QT_TRANSLATE_NOOP("kirvo::PictureMenu", "Chart"), PictureWriter::Part::Chart}};

// The answer of the save dialog.
struct PictureChoice {
    QString Path;                                        // the file named; empty: cancelled
    QString Filter;                                      // the file kind chosen
    PictureWriter::Part Part = PictureWriter::Part::Window;  // what the picture shows
};

// Adds the "Part:" box under the file type box of Qt's own dialog, whose
// layout is a grid of label and field rows.
QComboBox* AddPartBox(QFileDialog& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr) return nullptr;
    auto* parts = new QComboBox(&dialog);
    parts->setObjectName("pictureMenuPart");
    for (const PartChoice& choice : kParts) parts->addItem(PictureMenu::tr(choice.Caption));
    auto* label = new QLabel(PictureMenu::tr("Part:"), &dialog);
    label->setBuddy(parts);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(parts, row, 1);
    return parts;
}

// Qt's file dialog writes its history and last folder into QtProject.conf
// in the user's configuration folder when it closes. The program keeps no
// files or settings, so Qt's settings go to a folder of the program's own,
// removed at exit: within a session the dialog still opens where it was left.
void KeepDialogHistoryInSession() {
    static QTemporaryDir folder;
    static const bool moved = [] {
        // Without a temporary folder (no writable temporary space) Qt keeps
        // its own place: an empty path would put the file at the root.
        if (!folder.isValid()) return false;
        for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, folder.path());
        }
        return true;
    }();
    (void)moved;
}

// Asks for the picture's file, its kind and its part. Qt's own dialog, with
// icons and types from the names alone: guessing a listed file's type from its
// content would hang the program on files like /proc/kmsg, whose reads block.
PictureChoice AskPicture(QWidget& parent) {
    KeepDialogHistoryInSession();
    platform::NameOnlyIconProvider icons;  // outlives the dialog
    QFileDialog dialog(&parent, PictureMenu::tr("Save Picture As"), QString(), kFilters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A native dialog would not take the icon provider, nor the part box.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    const QComboBox* parts = AddPartBox(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    PictureChoice choice{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
    if (parts != nullptr) choice.Part = kParts[parts->currentIndex()].Part;
    return choice;
}

}  // namespace

PictureMenu::PictureMenu(TForm1& form) : QObject(&form), form_(form) {
    // Edit boxes handle their own context menu; every other control leaves
    // the request to the client area, where it arrives here.
    form.Client()->installEventFilter(this);
}

QMenu& PictureMenu::Menu() {
    if (menu_ == nullptr) {
        menu_ = new QMenu(&form_);
        menu_->setObjectName("PictureMenu");
        menu_->addAction(tr("Copy Picture"), this, &PictureMenu::CopyPicture);
        menu_->addAction(tr("Save Picture As…"), this, &PictureMenu::SavePictureAs);
        link_ = menu_->addAction(tr("Copy Link to This Run"), this, &PictureMenu::CopyLink);
        command_ = menu_->addAction(tr("Copy Command for This Run"), this, &PictureMenu::CopyCommand);
        connect(menu_, &QMenu::aboutToShow, this, &PictureMenu::EnableRunItems);
        EnableRunItems();
    }
    return *menu_;
}

void PictureMenu::EnableRunItems() {
    const bool shown = form_.ShownRun().has_value();
    link_->setEnabled(shown);
    command_->setEnabled(shown);
}

void PictureMenu::CopyLink() {
    const auto& run = form_.ShownRun();
    if (!run) return;
    const std::string link = std::string(KIRVO_WEB_ADDRESS).append(cli::LinkFragment(run->Texts, run->Seed, run->DecimalSeparator));
    QGuiApplication::clipboard()->setText(QString::fromStdString(link));
}

void PictureMenu::CopyCommand() {
    const auto& run = form_.ShownRun();
    if (!run) return;
    const std::string command = cli::RunCommand(run->Texts, run->Seed, run->DecimalSeparator);
    QGuiApplication::clipboard()->setText(QString::fromStdString(command));
}

void PictureMenu::CopyPicture() { QGuiApplication::clipboard()->setImage(WindowImage(form_)); }

void PictureMenu::SavePictureAs() {
    PictureChoice choice = AskPicture(form_);
    if (choice.Path.isEmpty()) return;
    // The menu's action runs inside Qt's code, which is built without
    // exception support: a picture that could not be written is reported here.
    try {
        // A name without a suffix takes the chosen kind's; one with another
        // suffix is refused rather than saved as "pic.jpg.png".
        const QFileInfo file(choice.Path);
        if (file.suffix().isEmpty()) {
            choice.Path += "." + SuffixOf(choice.Filter);
        } else if (!IsPictureSuffix(file.suffix())) {
            throw SimulationError(("Cannot save a picture as '" + file.fileName() + "': use .png, .svg or .pdf.")
                                      .toStdString());
        }
        PictureWriter::Write(form_, choice.Path, choice.Part);
    } catch (const std::exception& error) {
        platform::TApplication::ShowException(error);
    }
}

bool PictureMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
    Menu().popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
}

}  // namespace kirvo
