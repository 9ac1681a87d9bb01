/*
 * Paces the redraws of a running experiment's picture, keeps the run and stop buttons in step with
 * it, and copies or saves what Image1 holds.
 */
#include "ExperimentForm.h"

#include <QClipboard>
#include <QGuiApplication>

#include "PictureDialog.h"

namespace kirvo {

void ExperimentForm::CopyPicture() { QGuiApplication::clipboard()->setImage(Image1->Image()); }

void ExperimentForm::SavePicture() { PictureDialog::SaveImage(*this, *Image1); }

void ExperimentForm::CopyText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

bool ExperimentForm::PictureDue() const { return pictureShown_.elapsed() >= kPictureInterval; }

void ExperimentForm::Redraw(const std::function<void()>& draw) {
    // Restarted before draw, so the time spent drawing counts towards the interval PictureDue
    // measures.
    pictureShown_.start();
    draw();
    Image1->PaintNow();
    emit PictureShown(Image1->accessibleDescription());
}

void ExperimentForm::EnableRunAndStop(platform::TButton& run, platform::TButton& stop, bool running) {
    // Read first, since disabling a focused button takes its focus away.
    const bool stopHadFocus = stop.hasFocus();
    stop.setEnabled(running);
    run.setEnabled(!running);
    if (stopHadFocus && !running) run.setFocus(Qt::OtherFocusReason);
}

}  // namespace kirvo
