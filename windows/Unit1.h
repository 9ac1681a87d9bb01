// The main window: parameter boxes, Run / Help / Print, the trajectory plot
// on the window surface, the distribution chart and the result summary line.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Extended.h"
#include "PlotTrace.h"
#include "PlotViews.h"
#include "RunDescription.h"
#include "Simulation.h"
#include "TBarSeries.h"
#include "TButton.h"
#include "TChart.h"
#include "TEdit.h"
#include "TForm.h"
#include "TAnnouncement.h"
#include "TLabel.h"
#include "TheoryTrack.h"

namespace kirvo {

class FormBuilder;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;

// A run as it began in the window: what makes it again elsewhere.
struct BegunRun {
    kirvo::ParameterTexts Texts;   // the four box texts, as typed
    std::uint64_t Seed = 0;        // the seed its draws came from
    std::string DecimalSeparator;  // the separator Initial Q was read with
};

// The main window. It owns the program's one simulation and shows its runs
// through the three views it implements: plot, chart and summary.
class TForm1 : public kirvo::platform::TForm, public kirvo::PlotViews {
    Q_OBJECT
public:
    // Builds the window hidden from its layout.
    TForm1();
    // Stops a replicate experiment or a replay still going and closes the lesson windows.
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The window that Help shows (the program creates it after this one).
    void UseHelpWindow(TForm2& help);

    // Run: reads the boxes and runs the simulation to its end.
    void Button1Click();
    // Help: shows the help window, in front, without waiting for it.
    void Button2Click();
    // Print: one page with the window's image on the default printer.
    void Button3Click();

    // The "Compare with Theory" window, made at the first call, brought up
    // to the run the plot shows as far as it has gone (kNoRun before the first).
    TForm3& TheoryWindow();
    // The "Repeat Run" window, made at the first call; it repeats the run of the boxes' texts.
    TForm4& RepeatWindow();
    // The "Class Experiment" window, made at the first call.
    TForm5& ClassWindow();
    // The "Code for These Settings" window, made at the first call; it shows
    // the boxes' texts of its last ShowSettings.
    TForm6& CodeWindow();
    // Compare with Theory: the theory window in front, without waiting for it.
    void ShowTheoryWindow();
    // Repeat Run…: the replicate window in front, without waiting for it.
    void ShowRepeatWindow();
    // Class Experiment…: the class window in front, without waiting for it.
    void ShowClassWindow();
    // Show Code for These Settings: the code of the boxes' texts as they are
    // now, in front; throws as TForm6::ShowSettings, leaving it as it was.
    void ShowCodeWindow();

    // Least time from one picture of a run in the theory window to the
    // next, ms: working out the exact chain's figures takes a few ms a generation.
    static constexpr qint64 kTheoryInterval = 200;

    // The views of a run; the plot's bookkeeping is PlotViews'.
    void ShowClasses(const kirvo::FrequencyClasses& classes) override;
    void ShowSummary(std::int16_t generation, std::uint8_t fixedDemes,
                     const kirvo::PopulationSummary& summary) override;

    // The run's plot: PlotViews' bookkeeping, and the lines kept as polylines.
    void BeginPlot() override;
    // The frame of the plot box: box, axes, ticks and their texts.
    void DrawFrame() override;
    // One piece of a deme's line, on the window surface at once.
    void DrawPiece(int deme, const kirvo::PlotSegment& piece) override;

    // The program's one simulation (read by tests and by the views).
    const kirvo::Simulation& Simulation() const { return simulation_; }

    // Every run draws from seed instead of the clock (kirvo --image); none: the clock.
    void UseSeed(std::optional<std::uint64_t> seed) { simulation_.FixedSeed = seed; }

    // The run the plot shows, from the moment its plot began; none before the first.
    const std::optional<BegunRun>& ShownRun() const { return shownRun_; }

    // Every deme's line of the last run, for the vector pictures.
    const kirvo::PlotTrace& Trace() const { return trace_; }

    // The decimal separator in use, from the user's regional settings.
    QString DecimalSeparator() const;

    // The four boxes' texts as typed: Edit1 (demes), Edit2 (size), Edit3 (Initial Q), Edit4 (generations).
    ParameterTexts BoxTexts() const;

    kirvo::platform::TLabel* Label1;   // result: generation reached
    kirvo::platform::TLabel* Label2;   // result: fixed or lost demes
    kirvo::platform::TLabel* Label3;   // result: average Q
    kirvo::platform::TLabel* Label4;   // result: Fst
    kirvo::platform::TLabel* Label5;   // "Input Parameters"
    kirvo::platform::TLabel* Label6;   // "Generation", caption of Edit4
    kirvo::platform::TLabel* Label7;   // "No of Demes"
    kirvo::platform::TLabel* Label8;   // "Initial Q"
    kirvo::platform::TLabel* Label9;   // "Deme size"
    kirvo::platform::TLabel* Label10;  // "Result Summary"
    kirvo::platform::TLabel* Label11;  // "Generation", caption of Label1
    kirvo::platform::TLabel* Label12;  // "Fix Demes"
    kirvo::platform::TLabel* Label13;  // "Average Q"
    kirvo::platform::TLabel* Label14;  // "Fst"
    kirvo::platform::TButton* Button1; // Run
    kirvo::platform::TChart* Chart1;   // distribution of the demes over Q
    kirvo::platform::TBarSeries* Series1;  // Chart1's bars, one per class
    kirvo::platform::TEdit* Edit1;     // DemeCount text
    kirvo::platform::TEdit* Edit2;     // DemeSize text
    kirvo::platform::TEdit* Edit3;     // InitialQ text
    kirvo::platform::TEdit* Edit4;     // Generations text
    kirvo::platform::TButton* Button2; // Help
    kirvo::platform::TButton* Button3; // Print

protected:
    void changeEvent(QEvent* event) override;

private:
    // Takes the controls the builder made from the window's layout table, and wires the buttons.
    void TakeControls(const FormBuilder& build);
    void ConfigureChart();
    void ReadRegionalSettings();
    QString RealText(Extended value) const;
    void PrintWindow();
    // The boxes' accessible names are their captions; the buttons', their texts.
    void NameControls();
    // Tells assistive technology what the plot and the chart show now: the
    // run's parameters and the summary line, and the eleven class counts.
    void DescribeResult();
    // The summary line's values as the labels show them.
    drawing::RunSummaryTexts SummaryShown() const;
    // The theory window, when there is one, shows the run so far.
    void ShowTheory();
    // Whether the theory window is on the screen (kept up to date while a run goes).
    bool TheoryOpen() const;
    // During a run: ShowTheory once kTheoryInterval has passed since the last picture.
    void FollowRunInTheory();

    TForm2* help_ = nullptr;       // the help window; none: Help does nothing
    kirvo::Simulation simulation_; // the program's one simulation
    kirvo::PlotTrace trace_;       // the plot's lines as polylines
    bool printing_ = false;        // true while a page is being handed to the printer
    kirvo::ParameterTexts runTexts_;         // the texts the Run command is reading
    std::optional<BegunRun> shownRun_;       // the run the plot shows; none before the first
    platform::TAnnouncement* announcement_ = nullptr;  // what a screen reader is told once, in the client area
    std::optional<TheoryTrack> track_;       // the run the plot shows beside theory; none before the first
    QElapsedTimer theoryShown_;              // time since the theory window's last picture was shown
    std::unique_ptr<TForm3> theory_;         // "Compare with Theory"; none before it was first asked for
    std::unique_ptr<TForm4> repeat_;         // "Repeat Run"; none before it was first asked for
    std::unique_ptr<TForm5> class_;          // "Class Experiment"; none before it was first asked for
    std::unique_ptr<TForm6> code_;           // "Code for These Settings"; none before it was first asked for
};

}  // namespace kirvo
