// The "Class Experiment" window: a class's run links replayed and pooled.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <utility>

#include "ClassPool.h"
#include "ExperimentForm.h"
#include "PoolWorker.h"
#include "TButton.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TProgressBar.h"
#include "TTable.h"

namespace kirvo {

class TForm1;

// Form5: the run links of a class (typed, pasted, dropped as files or opened
// with Open File…), replayed exactly as each student's window ran them, on
// every core while the window stays responsive, and pooled per parameter
// set: the table of links (a row per line, with its run's summary, or why
// it names none), the pooled picture (PoolDrawing), the progress, and Copy
// Picture, Save Picture As…, Copy CSV and Close. Enter in the box starts a
// new line; Ctrl+Enter anywhere in the window replays. It is not modal;
// closing it (Close, Escape, the close box) stops the replay and hides it.
class TForm5 : public ExperimentForm {
    Q_OBJECT
public:
    // What the window shows before its first replay.
    static constexpr const char* kNoReplay = "No links replayed yet.";
    // What assistive technology calls the table.
    static constexpr const char* kTableName = "Links and their runs";

    // Builds the window hidden at its designed place; main: the window whose
    // decimal separator the links' Initial Q is read with.
    explicit TForm5(const TForm1& main);
    TForm5(const TForm5&) = delete;
    TForm5& operator=(const TForm5&) = delete;

    // Open File…: a text file's links replace the box's text.
    void Button1Click();
    // Replay: reads the box's links and replays their runs, from the first.
    void Button2Click();
    // Stop: no further run starts; the runs 1..k replayed stay, pooled.
    void Button3Click();
    // Copy Picture: the picture's pixels to the clipboard.
    void Button4Click();
    // Save Picture As…: the picture as a PNG, SVG or PDF file.
    void Button5Click();
    // Copy CSV: kirvo --pool --csv's output for the runs replayed.
    void Button6Click();
    // Close: stops the replay and hides the window.
    void Button7Click();

    // Whether a replay is going on.
    bool Running() const { return worker_.Running(); }
    // The links read at the last Replay with the runs replayed so far; none before the first.
    const std::optional<ClassPool>& Pool() const { return pool_; }

    platform::TLabel* Label1 = nullptr;          // "Run links, one per line", caption of Memo1
    platform::TMemo* Memo1 = nullptr;            // the links, one per line
    platform::TButton* Button1 = nullptr;        // "Open File…"
    platform::TButton* Button2 = nullptr;        // "Replay"
    platform::TButton* Button3 = nullptr;        // "Stop"
    platform::TProgressBar* Progress1 = nullptr; // runs replayed of those to replay
    platform::TLabel* Label2 = nullptr;          // the progress in words
    platform::TTable* Table1 = nullptr;          // a row per link line
    // Image1 (ExperimentForm's) shows the pooled picture.
    platform::TButton* Button4 = nullptr;        // "Copy Picture"
    platform::TButton* Button5 = nullptr;        // "Save Picture As…"
    platform::TButton* Button6 = nullptr;        // "Copy CSV"
    platform::TButton* Button7 = nullptr;        // "Close"

signals:
    // The replay has ended: every run replayed, stopped, or failed.
    void ReplayEnded();

protected:
    // Stops the replay and takes what it finished before the window hides.
    void closeEvent(QCloseEvent* event) override;

private:
    // Takes the controls the builder made, wires them and names them for assistive technology.
    void TakeControls();
    // Adds the runs that arrived; at the replay's end (ended), ends it.
    void TakeResults(PoolBatch batch, bool ended);
    // The end of the replay: buttons back, the last table, picture and progress.
    void EndReplay();
    // Progress bar and Label2 for the runs replayed.
    void ShowProgress();
    // The table and the picture of the runs replayed, painted at once.
    void ShowResults();
    // Replay and Open File… while no replay goes on, Stop only while one does, the copies once a pool is there.
    void EnableButtons();
    // Seconds the replay took so far; 0 when the links name no run.
    double ElapsedSeconds() const;

    const TForm1& main_;              // whose decimal separator the links are read with
    std::optional<ClassPool> pool_;   // the links read last and the runs added; none before the first Replay
    // Replays and hands the runs over every kTakeInterval ms; last, so it stops first.
    PoolWorker worker_{kTakeInterval, [this](PoolBatch batch, bool ended) { TakeResults(std::move(batch), ended); }};
};

}  // namespace kirvo
