// The main window's context menu: a right click anywhere outside the edit
// boxes (which keep their own edit menu) offers "Copy Picture", "Save
// Picture As…", "Copy Link to This Run" and "Copy Command for This Run" (the
// last two once a run has begun), then the lesson windows "Compare with
// Theory", "Repeat Run…", "Class Experiment…" and "Show Code for These
// Settings". Nothing else in the window reacts to it.
#pragma once

#include <QObject>
#include <QPoint>

class QAction;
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

    // "Copy Link to This Run": the page's address (KIRVO_WEB_ADDRESS) with
    // the shown run's texts and seed in its fragment, to the clipboard.
    void CopyLink();
    // "Copy Command for This Run": the kirvo command of the shown run, to the clipboard.
    void CopyCommand();

    // "Compare with Theory": the window that sets the run shown beside drift theory.
    void CompareWithTheory();
    // "Repeat Run…": the window that repeats the boxes' run many times.
    void RepeatRun();
    // "Class Experiment…": the window that replays and pools a class's run links.
    void ClassExperiment();
    // "Show Code for These Settings": the QR code of the link to the page
    // with the boxes' texts and no seed; a link too long for a code is
    // refused in the error box.
    void ShowCode();

    // The menu shown at a right click, for tests; built on first use.
    QMenu& Menu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The run items are there only for a run the window shows.
    void EnableRunItems();

    TForm1& form_;
    QMenu* menu_ = nullptr;  // the context menu, a child of the form
    QAction* link_ = nullptr;     // "Copy Link to This Run", in menu_
    QAction* command_ = nullptr;  // "Copy Command for This Run", in menu_
};

}  // namespace kirvo
