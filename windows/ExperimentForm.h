// What the Repeat Run and Class Experiment windows share: an experiment run
// beside the window's thread, its picture redrawn as results arrive, and the
// buttons that copy and save that picture.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <string>

#include "TButton.h"
#include "TForm.h"
#include "TImage.h"

namespace kirvo {

class ExperimentForm : public platform::TForm {
    Q_OBJECT
public:
    // Time between two takes of the results that arrived, ms.
    static constexpr int kTakeInterval = 100;
    // Least time between two pictures (with what a window shows beside them) of an experiment going on, ms.
    static constexpr qint64 kPictureInterval = 200;

    platform::TImage* Image1 = nullptr;  // the experiment's picture; the derived window builds it

signals:
    // A new picture is shown, described by description.
    void PictureShown(const QString& description);

protected:
    using TForm::TForm;

    // Copy Picture: the picture's pixels to the clipboard.
    void CopyPicture();
    // Save Picture As…: the picture as a PNG, SVG or PDF file.
    void SavePicture();
    // text (UTF-8) to the clipboard.
    static void CopyText(const std::string& text);
    // Whether kPictureInterval has passed since the last picture.
    bool PictureDue() const;
    // draw sets Image1's picture and description; it is painted at once and PictureShown told.
    void Redraw(const std::function<void()>& draw);
    // Stop only while running, run otherwise; the focus on a Stop that is
    // disabled goes to run. Stop first: the focus leaving a disabled run falls on it.
    static void EnableRunAndStop(platform::TButton& run, platform::TButton& stop, bool running);

private:
    QElapsedTimer pictureShown_;  // since the last picture
};

}  // namespace kirvo
