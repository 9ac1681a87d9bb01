/*
 * Asks for one existing file and returns its path, or an empty string when there is none.
 */
#include "LinkFileDialog.h"

#include <QCoreApplication>
#include <QFileDialog>

#include "NameOnlyIconProvider.h"
#include "PictureDialog.h"

namespace kirvo {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("kirvo::LinkFileDialog", text); }

}  // namespace

QString LinkFileDialog::Ask(QWidget& parent) {
    // Comes before the dialog is constructed, because a changed settings path affects only
    // QSettings objects created after it.
    PictureDialog::KeepHistoryInSession();
    platform::NameOnlyIconProvider icons;  // outlives the dialog
    QFileDialog dialog(&parent, Tr("Open File"), QString(), Tr("Text files (*.txt);;All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A native dialog would not take the icon provider.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    // The emptiness check also guards constFirst below, which needs at least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace kirvo
