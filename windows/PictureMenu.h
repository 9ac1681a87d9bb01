// The main window's context menu: a right click anywhere outside the edit
// boxes (which keep their own edit menu) offers "Copy Picture" and
// "Save Picture As…". Nothing else in the window reacts to it.
#pragma once

#include <QObject>
#include <QPoint>

class QMenu;

namespace kirvo {

class TForm1;

class PictureMenu : public QObject {
    Q_OBJECT
public:
    // Watches form's client area for context-menu requests; owned by form.
    explicit PictureMenu(TForm1& form);

    // "Copy Picture": the client area's image (as Print takes it) to the clipboard.
    void CopyPicture();
    // "Save Picture As…": asks for a PNG, SVG or PDF file and the part to
    // show (the whole window, the plot box or the chart) and writes the
    // picture; a name without a suffix takes the chosen kind's. An error box
    // refuses any other suffix, or says why the file could not be written.
    void SavePictureAs();

    // The menu shown at a right click, for tests; built on first use.
    QMenu& Menu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1& form_;
    QMenu* menu_ = nullptr;  // the context menu, a child of the form
};

}  // namespace kirvo
