// The "Repeat Run" window: the main window's run repeated many times.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "AbsorptionHistogram.h"
#include "ExperimentForm.h"
#include "ReplicateTally.h"
#include "ReplicateWorker.h"
#include "TButton.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TProgressBar.h"

namespace kirvo {

class TForm1;

// An experiment as it began in the window: what makes it again elsewhere.
struct BegunExperiment {
    ParameterTexts Texts;          // the main window's four box texts, as typed
    std::string DecimalSeparator;  // the separator Initial Q was read with
    std::uint64_t BaseSeed = 0;    // the experiment's seed
    std::uint32_t Count = 0;       // replicates asked for, 1..kMaxReplicates
};

// Form4: a replicate experiment of the run the main window's boxes describe,
// as kirvo --replicates runs it, on every core while the window stays
// responsive: the number of replicates (Edit1), Run and Stop, the progress,
// the experiment's picture (ReplicateDrawing), and Copy Picture, Save Picture
// As…, Copy CSV, Copy Link, Copy Command and Close. It is not modal;
// closing it (Close, Escape, the close box) stops the experiment and hides it.
class TForm4 : public ExperimentForm {
    Q_OBJECT
public:
    // What the window shows before its first experiment.
    static constexpr const char* kNoExperiment = "No replicates run yet.";
    // What the picture shows while the experiment's theory is worked out, before the first replicate.
    static constexpr const char* kPreparing = "Working out what theory expects…";

    // Builds the window hidden at its designed place; main: the window whose boxes it repeats.
    explicit TForm4(const TForm1& main);
    TForm4(const TForm4&) = delete;
    TForm4& operator=(const TForm4&) = delete;

    // Run: reads the count as kirvo reads --replicates and the main window's
    // boxes as its Run reads them, and starts the experiment; an error of
    // either is thrown before anything changes.
    void Button1Click();
    // Stop: no further replicate starts; the ones done stay, and the summary is theirs.
    void Button2Click();
    // Copy Picture: the picture's pixels to the clipboard.
    void Button3Click();
    // Save Picture As…: the picture as a PNG, SVG or PDF file.
    void Button4Click();
    // Copy CSV: kirvo --replicates's standard output for the replicates done.
    void Button5Click();
    // Copy Link: the page's address with the experiment's texts, seed and count.
    void Button6Click();
    // Copy Command: the kirvo command of the experiment.
    void Button7Click();
    // Close: stops the experiment and hides the window.
    void Button8Click();

    // Every experiment starts from seed instead of the clock; none: the clock.
    void UseSeed(std::optional<std::uint64_t> seed) { fixedSeed_ = seed; }
    // Whether an experiment is going on.
    bool Running() const { return worker_.Running(); }
    // The experiment begun last; none before the first.
    const std::optional<BegunExperiment>& Begun() const { return begun_; }
    // The tally of the replicates done; none before the first experiment,
    // nor until the experiment's theory is worked out.
    const std::optional<ReplicateTally>& Tally() const { return tally_; }
    // The CSV of the replicates done, its header first; empty before the first experiment.
    std::string Csv() const;

    platform::TLabel* Label1 = nullptr;          // "Replicates", caption of Edit1
    platform::TEdit* Edit1 = nullptr;            // the number of replicates, as typed
    platform::TButton* Button1 = nullptr;        // "Run"
    platform::TButton* Button2 = nullptr;        // "Stop"
    platform::TProgressBar* Progress1 = nullptr; // replicates done of those asked for
    platform::TLabel* Label2 = nullptr;          // the progress in words
    // Image1 (ExperimentForm's) shows the experiment's summary and histogram.
    platform::TButton* Button3 = nullptr;        // "Copy Picture"
    platform::TButton* Button4 = nullptr;        // "Save Picture As…"
    platform::TButton* Button5 = nullptr;        // "Copy CSV"
    platform::TButton* Button6 = nullptr;        // "Copy Link"
    platform::TButton* Button7 = nullptr;        // "Copy Command"
    platform::TButton* Button8 = nullptr;        // "Close"

signals:
    // The experiment has ended: every replicate done, stopped, or failed.
    void ExperimentEnded();

protected:
    // Stops the experiment and takes what it finished before the window hides.
    void closeEvent(QCloseEvent* event) override;

private:
    // Takes the controls the builder made, wires them and names them for assistive technology.
    void TakeControls();
    // Adds the results that arrived; at the experiment's end (ended), ends it.
    void TakeResults(ReplicateBatch batch, bool ended);
    // The end of the experiment: buttons back, the last picture and progress.
    void EndExperiment();
    // Progress bar and Label2 for the replicates done.
    void ShowProgress();
    // The picture and its description of the replicates done, painted at once.
    void ShowPicture();
    // Run while no experiment goes on, Stop only while one does, the copies once one began.
    void EnableButtons();

    const TForm1& main_;                          // whose boxes the experiments repeat
    std::optional<std::uint64_t> fixedSeed_;      // every experiment's seed; none: the clock
    std::optional<BegunExperiment> begun_;        // the experiment begun last
    std::optional<ReplicateTally> tally_;         // its replicates done; none until the worker made it
    std::optional<AbsorptionHistogram> histogram_;  // when their demes were fixed and lost; as tally_
    std::string csvLines_;                        // their CSV lines, in replicate order
    // Runs the experiment and hands its results over every kTakeInterval ms; last, so it stops first.
    ReplicateWorker worker_{kTakeInterval, [this](ReplicateBatch batch, bool ended) { TakeResults(std::move(batch), ended); }};
};

}  // namespace kirvo
