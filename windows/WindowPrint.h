// The arithmetic and the image of a printed window.
#pragma once

#include <QImage>
#include <QSize>

class QWidget;

// The window as it paints itself (background, kept plot, labels and every
// visible child control), in an image of its client area's size at the
// screen's device resolution (devicePixelRatio set).
QImage WindowImage(QWidget& window);

// pixels scaled from the screen's resolution to the printer's, rounded to the
// nearest dot with halves upward: the image's physical size on paper.
QSize PhysicalSize(QSize pixels, QSize printerDpi, QSize screenDpi);

// size itself when it fits within area; otherwise scaled down, keeping its
// proportions, until it fits.
QSize FitWithin(QSize size, QSize area);
