// A progress bar.
#pragma once

#include <QProgressBar>
#include <QRect>
#include <QString>

namespace kirvo::platform {

// A bar that fills from the left as work is done, without a text of its own
// (the window writes the progress beside it), with an outline that stands out
// from the window in every palette. Assistive technology reads it by the
// progress text it was given last.
class TProgressBar : public QProgressBar {
    Q_OBJECT
public:
    // geometry: place and size in the parent, pixels; empty (0 of 1) at first.
    TProgressBar(QWidget* parent, const QRect& geometry);

    // done (0..total) of total (>= 1) units of work, told to assistive technology as text.
    void SetProgress(int done, int total, const QString& text);

protected:
    // The style's bar, then an outline in the outline colour along its edge.
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kirvo::platform
