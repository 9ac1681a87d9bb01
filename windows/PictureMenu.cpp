#include "PictureMenu.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>

#include "NameOnlyIconProvider.h"
#include "PictureWriter.h"
#include "RunCommand.h"
#include "RunLink.h"
#include "TApplication.h"
#include "Unit1.h"
#include "WindowPrint.h"

namespace kirvo {
namespace {

// The file kinds offered, in PictureWriter's suffixes.
const QString kFilters = QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)");

// The suffix a filter names: "PNG image (*.png)" gives "png".
QString SuffixOf(const QString& filter) {
    const qsizetype dot = filter.lastIndexOf('.');
    return filter.mid(dot + 1).chopped(1);
}

// Asks for the picture's file; filter: the kind chosen. Qt's own dialog, with
// icons and types from the names alone: guessing a listed file's type from its
// content would hang the program on files like /proc/kmsg, whose reads block.
QString AskPicturePath(QWidget& parent, QString& filter) {
    platform::NameOnlyIconProvider icons;  // outlives the dialog
    QFileDialog dialog(&parent, PictureMenu::tr("Save Picture As"), QString(), kFilters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A native dialog would not take the icon provider.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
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
    const std::string link = std::string(KIRVO_WEB_ADDRESS).append(cli::LinkFragment(run->Texts, run->Seed));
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
    QString filter;
    QString path = AskPicturePath(form_, filter);
    if (path.isEmpty()) return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != "png" && suffix != "svg" && suffix != "pdf") path += "." + SuffixOf(filter);
    // The menu's action runs inside Qt's code, which is built without
    // exception support: a picture that could not be written is reported here.
    try {
        PictureWriter::Write(form_, path);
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
