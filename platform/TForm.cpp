#include "TForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHideEvent>
#include <QPalette>
#include <QScrollArea>
#include <QShortcut>

#include "TApplication.h"
#include "TClientArea.h"

namespace kirvo::platform {

TForm::TForm(const FormLayout& layout) : QWidget(nullptr) {
    if (mainForm_ == nullptr) {
        mainForm_ = this;
    }
    setWindowTitle(layout.Caption);
    setWindowIcon(TApplication::ProgramIcon());
    setFont(TApplication::WindowFont());
    UseButtonFaceBackground();
    BuildClientArea(layout.ClientExtent);
    PlaceOuter(layout);
}

TForm::~TForm() {
    if (mainForm_ == this) {
        mainForm_ = nullptr;
    }
}

QWidget* TForm::Client() { return client_; }

TClientArea& TForm::ClientArea() { return *client_; }

TCanvas& TForm::Canvas() { return client_->Canvas(); }

void TForm::SetTabOrder(const std::vector<QWidget*>& stops) {
    for (std::size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    }
    firstStop_ = stops.empty() ? nullptr : stops.front();
}

void TForm::ShowAndActivate() {
    if (!isVisible() && lastPlace_.isValid()) {
        move(lastPlace_.topLeft());
        resize(lastPlace_.size());
    }
    if (isMinimized()) {
        showNormal();
    }
    show();
    raise();
    activateWindow();
    if (firstStop_ != nullptr) {
        firstStop_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

bool TForm::IsMainForm() const { return mainForm_ == this; }

void TForm::CloseOnEscape() {
    // A shortcut of the window, not a key handler: Escape reaches it whichever control has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void TForm::closeEvent(QCloseEvent* event) {
    event->accept();
    if (IsMainForm()) {
        // Ends the event loop directly: other forms may still be visible.
        QCoreApplication::exit(0);
    }
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A spontaneous hide is a minimisation; only a real hide sets the place to come back to.
    if (!event->spontaneous()) {
        lastPlace_ = QRect(pos(), size());
    }
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scroller_->setGeometry(rect());
}

void TForm::changeEvent(QEvent* event) {
    // A new application palette reaches the form as a palette change; the
    // form's own colours then follow it (setting them changes the palette once more, to no effect).
    const bool paletteChanged = event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange;
    if (paletteChanged && (palette().color(QPalette::Window) != TApplication::ButtonFaceColor() ||
                           palette().color(QPalette::WindowText) != TApplication::WindowTextColor())) {
        UseButtonFaceBackground();
    }
    QWidget::changeEvent(event);
}

void TForm::UseButtonFaceBackground() {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, TApplication::ButtonFaceColor());
    colours.setColor(QPalette::WindowText, TApplication::WindowTextColor());
    setPalette(colours);
}

void TForm::BuildClientArea(QSize extent) {
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    // The area follows the window's size but never shrinks below the extent;
    // below it the scroll bars appear.
    scroller_->setWidgetResizable(true);
    client_ = new TClientArea(nullptr, extent);
    scroller_->setWidget(client_);
}

void TForm::PlaceOuter(const FormLayout& layout) {
    const drawing::Extent client = drawing::ClientArea(layout.Width, layout.Height);
    const QSize clientSize(client.Width, client.Height);
    // A top-level widget's position is that of its frame's top-left corner.
    move(layout.Left, layout.Top);
    resize(clientSize);
    client_->Canvas().EnsureSize(clientSize);
}

}  // namespace kirvo::platform
