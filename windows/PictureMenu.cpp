#include "PictureMenu.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

#include "PictureDialog.h"
#include "PictureWriter.h"
#include "RunCommand.h"
#include "RunLink.h"
#include "SimulationError.h"
#include "TApplication.h"
#include "Unit1.h"
#include "WebAddress.h"
#include "WindowPrint.h"

namespace kirvo {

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
        menu_->addSeparator();
        menu_->addAction(tr("Compare with Theory"), this, &PictureMenu::CompareWithTheory);
        menu_->addAction(tr("Repeat Run…"), this, &PictureMenu::RepeatRun);
        menu_->addAction(tr("Class Experiment…"), this, &PictureMenu::ClassExperiment);
        menu_->addAction(tr("Show Code for These Settings"), this, &PictureMenu::ShowCode);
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
    const std::string link = WebAddress().append(LinkFragment(run->Texts, run->Seed, run->DecimalSeparator));
    QGuiApplication::clipboard()->setText(QString::fromStdString(link));
}

void PictureMenu::CopyCommand() {
    const auto& run = form_.ShownRun();
    if (!run) return;
    const std::string command = RunCommand(run->Texts, run->Seed, run->DecimalSeparator);
    QGuiApplication::clipboard()->setText(QString::fromStdString(command));
}

void PictureMenu::CopyPicture() { QGuiApplication::clipboard()->setImage(WindowImage(form_)); }

void PictureMenu::SavePictureAs() {
    const PictureDialog::Choice choice = PictureDialog::Ask(form_, true);
    if (choice.Path.isEmpty()) return;
    // The menu's action runs inside Qt's code, which is built without
    // exception support: a picture that could not be written is reported here.
    try {
        PictureWriter::Write(form_, PictureDialog::FilePath(choice), choice.Part);
    } catch (const std::exception& error) {
        platform::TApplication::ShowException(error);
    }
}

void PictureMenu::CompareWithTheory() { form_.ShowTheoryWindow(); }

void PictureMenu::RepeatRun() { form_.ShowRepeatWindow(); }

void PictureMenu::ClassExperiment() { form_.ShowClassWindow(); }

void PictureMenu::ShowCode() {
    // As SavePictureAs: inside Qt's code, which is built without exception support.
    try {
        form_.ShowCodeWindow();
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
