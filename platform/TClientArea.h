// The client area of a window: the parent of its controls and the place its
// canvas is shown.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <QWidget>

#include "TCanvas.h"

namespace kirvo::platform {

// Paints the window colour and then the kept canvas image; the controls lie
// above both. Assistive technology reads it as the container of the controls
// and, once SetPicture gave one, of the picture drawn on it.
class TClientArea : public QWidget {
    Q_OBJECT
public:
    // extent: the least size of the area and of its canvas image, pixels.
    TClientArea(QWidget* parent, QSize extent);
    // Gives up the picture's accessible interface.
    ~TClientArea() override;
    TClientArea(const TClientArea&) = delete;
    TClientArea& operator=(const TClientArea&) = delete;
    // The canvas shown on this area.
    TCanvas& Canvas();
    // The picture assistive technology reads: area (pixels of this widget),
    // its name and description, and its role (a graphic, or a document for a
    // text drawn in lines); a later call changes name and description only.
    void SetPicture(const QRect& area, const QString& name, const QString& description,
                    QAccessible::Role role = QAccessible::Graphic);
    // The picture's accessible interface; nullptr before SetPicture.
    QAccessibleInterface* PictureInterface() const;

protected:
    // Window colour, then the canvas image, over the area to repaint.
    void paintEvent(QPaintEvent* event) override;
    // Grows the canvas image with the area.
    void resizeEvent(QResizeEvent* event) override;

private:
    TCanvas canvas_;  // the kept drawing surface of the window
    QAccessible::Id picture_ = 0;  // the picture's registered accessible interface; 0: none
};

}  // namespace kirvo::platform
