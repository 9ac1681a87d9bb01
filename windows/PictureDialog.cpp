#include "PictureDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

#include "NameOnlyIconProvider.h"
#include "SimulationError.h"

namespace kirvo {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("kirvo::PictureDialog", text); }

// The file kinds offered, in PictureWriter's suffixes.
const char* const kFilters = QT_TRANSLATE_NOOP("kirvo::PictureDialog",
                                               "PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)");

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
constexpr PartChoice kParts[] = {{QT_TRANSLATE_NOOP("kirvo::PictureDialog", "Whole window"), PictureWriter::Part::Window},
                                 {QT_TRANSLATE_NOOP("kirvo::PictureDialog", "Plot box"), PictureWriter::Part::Plot},
                                 {QT_TRANSLATE_NOOP("kirvo::PictureDialog", "Chart"), PictureWriter::Part::Chart}};

// Adds the "Part:" box under the file type box of Qt's own dialog, whose
// layout is a grid of label and field rows.
QComboBox* AddPartBox(QFileDialog& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr) return nullptr;
    auto* parts = new QComboBox(&dialog);
    parts->setObjectName("pictureMenuPart");
    for (const PartChoice& choice : kParts) parts->addItem(Tr(choice.Caption));
    auto* label = new QLabel(Tr("Part:"), &dialog);
    label->setBuddy(parts);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(parts, row, 1);
    return parts;
}

}  // namespace

void PictureDialog::KeepHistoryInSession() {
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

PictureDialog::Choice PictureDialog::Ask(QWidget& parent, bool parts) {
    KeepHistoryInSession();
    platform::NameOnlyIconProvider icons;  // outlives the dialog
    QFileDialog dialog(&parent, Tr("Save Picture As"), QString(), Tr(kFilters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A native dialog would not take the icon provider, nor the part box.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    const QComboBox* partBox = parts ? AddPartBox(dialog) : nullptr;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    Choice choice{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
    if (partBox != nullptr) choice.Part = kParts[partBox->currentIndex()].Part;
    return choice;
}

QString PictureDialog::FilePath(const Choice& choice) {
    const QFileInfo file(choice.Path);
    if (file.suffix().isEmpty()) return choice.Path + "." + SuffixOf(choice.Filter);
    if (!IsPictureSuffix(file.suffix())) {
        throw SimulationError(
            ("Cannot save a picture as '" + file.fileName() + "': use .png, .svg or .pdf.").toStdString());
    }
    return choice.Path;
}

void PictureDialog::SaveImage(QWidget& parent, platform::TImage& image) {
    const Choice choice = Ask(parent, false);
    if (choice.Path.isEmpty()) return;
    PictureWriter::Write(image, FilePath(choice), parent.windowTitle());
}

}  // namespace kirvo
