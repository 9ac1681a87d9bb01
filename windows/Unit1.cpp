/*
 * Builds the main window and carries out its Run, Help and Print buttons. Construction takes the
 * controls by name from the layout, then sets up the chart, the decimal separator and the texts
 * for assistive technology. Run hands the box texts and the window itself to the simulation, which
 * reports back through the view methods. Once the run ends, the accessible descriptions are
 * rebuilt from the labels and from simulation_, which all the views share.
 */
#include "Unit1.h"

#include <QEvent>
#include <QLocale>

#include <functional>
#include <utility>

#include "DistributionChart.h"
#include "FormBuilder.h"
#include "PainterDrawing.h"
#include "NumberTexts.h"
#include "PictureMenu.h"
#include "RunDescription.h"
#include "RunSimulation.h"
#include "TClientArea.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

using kirvo::platform::TButton;
using kirvo::platform::TChart;
using kirvo::platform::TEdit;
using kirvo::platform::TLabel;

namespace {

// Pushes the plot's last pixels to the screen however the run ends.
class PresentAtExit {
public:
    explicit PresentAtExit(kirvo::platform::TCanvas& canvas) : canvas_(canvas) {}
    ~PresentAtExit() { canvas_.PresentNow(); }
    PresentAtExit(const PresentAtExit&) = delete;
    PresentAtExit& operator=(const PresentAtExit&) = delete;

private:
    kirvo::platform::TCanvas& canvas_;
};

// Runs a procedure however the scope ends (a run may fail half-way).
class AtExit {
public:
    explicit AtExit(std::function<void()> done) : done_(std::move(done)) {}
    // A destructor is noexcept by default, so done_ must not let an exception out: that would end
    // the program.
    ~AtExit() { done_(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    std::function<void()> done_;
};

// Accessible name of the plot.
const QString kPlotName = QStringLiteral("Trajectory plot");
// Where assistive technology finds the plot: its white box, client pixels.
const QRect kPlotBox(0, 0, kirvo::kPlotBoxWidth, kirvo::kPlotBoxHeight);

}  // namespace

namespace kirvo {

// Base classes are built before members, so PlotViews is handed simulation_ before it is
// constructed and must not read it in its constructor. In the body TakeControls comes first,
// because the later steps use the control pointers it sets.
TForm1::TForm1() : TForm(platform::FormLayoutOf(drawing::MainWindowLayout())), PlotViews(simulation_) {
    const FormBuilder build(*this, drawing::MainWindowLayout());
    TakeControls(build);
    ConfigureChart();
    build.ApplyTabOrder();
    ReadRegionalSettings();
    NameControls();
    announcement_ = new platform::TAnnouncement(Client());
    new PictureMenu(*this);
}

void TForm1::TakeControls(const FormBuilder& build) {
    Label1 = build.Label("Label1");
    Label2 = build.Label("Label2");
    Label3 = build.Label("Label3");
    Label4 = build.Label("Label4");
    Label5 = build.Label("Label5");
    Label6 = build.Label("Label6");
    Label7 = build.Label("Label7");
    Label8 = build.Label("Label8");
    Label9 = build.Label("Label9");
    Label10 = build.Label("Label10");
    Label11 = build.Label("Label11");
    Label12 = build.Label("Label12");
    Label13 = build.Label("Label13");
    Label14 = build.Label("Label14");
    Button1 = build.Button("Button1");
    Chart1 = build.Chart("Chart1");
    // Points into Chart1, so it is valid only as long as the chart is.
    Series1 = &Chart1->Series();
    Edit1 = build.Edit("Edit1");
    Edit2 = build.Edit("Edit2");
    Edit3 = build.Edit("Edit3");
    Edit4 = build.Edit("Edit4");
    Button2 = build.Button("Button2");
    Button3 = build.Button("Button3");
    Button1->SetOnClick([this] { Button1Click(); });
    Button2->SetOnClick([this] { Button2Click(); });
    Button3->SetOnClick([this] { Button3Click(); });
}

void TForm1::ConfigureChart() {
    // The chart's stored settings that change nothing on screen, then its designed look.
    Chart1->AllowPanning = TChart::pmNone;
    Chart1->Legend.Visible = false;
    Chart1->View3D = false;
    Chart1->setFocusPolicy(Qt::NoFocus);
    Chart1->UseLook(drawing::DistributionChartLook());
    Series1->SeriesColor = platform::QtColour(drawing::kRed);
    Series1->XValues = {false, "X", 1.0, kirvo::platform::TBarSeries::loAscending};
    Series1->YValues = {false, "Bar", 1.0, kirvo::platform::TBarSeries::loNone};
}

void TForm1::Button1Click() {
    // Guards are destroyed in reverse order: the plot's last pixels are presented first, then the
    // result is described. Both happen even when the run throws.
    const AtExit describe([this] {
        DescribeResult();
        // FollowRunInTheory skips pictures that come too soon. If the last one was shown 150 ms
        // before the run ended, the generations since then appear only through this call.
        if (TheoryOpen()) ShowTheory();
    });
    PresentAtExit present(Canvas());
    // Kept in a member because BeginPlot copies it into shownRun_, so later typing in the boxes
    // does not change what the shown run records.
    runTexts_ = BoxTexts();
    kirvo::RunSimulation(simulation_, runTexts_, *this);
    // Only a run that ended is announced: a failed one has its error box.
    announcement_->Announce(QString::fromStdString(drawing::RunEndAnnouncement(false, SummaryShown())));
}

void TForm1::UseHelpWindow(TForm2& help) { help_ = &help; }

void TForm1::Button2Click() {
    if (help_ != nullptr) help_->ShowAndActivate();
}

void TForm1::Button3Click() { PrintWindow(); }

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ReadRegionalSettings();
    TForm::changeEvent(event);
}

void TForm1::ReadRegionalSettings() {
    const QString point = QLocale().decimalPoint();
    // A locale without a decimal point text falls back to a full stop, so the separator is never
    // empty.
    simulation_.DecimalSeparator = point.isEmpty() ? "." : point.toStdString();
}

void TForm1::NameControls() {
    // The pairs do not follow the numbering: Edit2 belongs to Label9, Edit3 to Label8 and Edit4 to
    // Label6.
    const std::pair<TEdit*, TLabel*> boxes[] = {{Edit1, Label7}, {Edit2, Label9}, {Edit3, Label8}, {Edit4, Label6}};
    for (const auto& [box, caption] : boxes) box->setAccessibleName(caption->Caption());
    for (TButton* button : {Button1, Button2, Button3}) button->setAccessibleName(button->text());
    // The summary values are read with their captions.
    const std::pair<TLabel*, TLabel*> values[] = {{Label1, Label11}, {Label2, Label12}, {Label3, Label13}, {Label4, Label14}};
    for (const auto& [value, caption] : values) value->setAccessibleDescription(caption->Caption());
    // These descriptions stand until DescribeResult replaces them after a run that got past
    // generation 0.
    ClientArea().SetPicture(kPlotBox, kPlotName, QString::fromUtf8(drawing::kNoRunDescription));
    Chart1->setAccessibleName(Chart1->Title.Text.join(QLatin1Char(' ')));
    Chart1->setAccessibleDescription(QString::fromUtf8(drawing::kNoBarsDescription));
}

void TForm1::DescribeResult() {
    // A run that failed before its first generation left plot, chart and
    // labels as they were (its parameters may be half read): so do the descriptions.
    if (simulation_.State.Generation == 0) return;
    // Read back from the labels, so the description gives the same rounded texts as the screen.
    const drawing::RunSummaryTexts summary = SummaryShown();
    const std::string& separator = simulation_.DecimalSeparator;
    ClientArea().SetPicture(kPlotBox, kPlotName,
                         QString::fromStdString(drawing::PlotDescription(simulation_.Parameters, summary, separator)));
    Chart1->setAccessibleDescription(QString::fromStdString(drawing::ChartDescription(simulation_.Classes, separator)));
}

drawing::RunSummaryTexts TForm1::SummaryShown() const {
    drawing::RunSummaryTexts summary;
    // Same order as in ShowSummary, which fills these labels. The loop is bounded by Values, so
    // Values may hold at most four texts.
    const TLabel* values[] = {Label1, Label2, Label3, Label4};
    for (std::size_t i = 0; i < summary.Values.size(); ++i) summary.Values[i] = values[i]->Caption().toStdString();
    return summary;
}

ParameterTexts TForm1::BoxTexts() const {
    // The order must match the members of ParameterTexts: deme count, deme size, initial Q,
    // generations.
    return {Edit1->text().toStdString(), Edit2->text().toStdString(), Edit3->text().toStdString(),
            Edit4->text().toStdString()};
}

QString TForm1::DecimalSeparator() const { return QString::fromStdString(simulation_.DecimalSeparator); }

// DrawFrame writes its 1.0 and 0.5 through this, so the plot's texts use the separator in force
// when the frame is drawn.
QString TForm1::RealText(Extended value) const {
    return QString::fromStdString(kirvo::RealToText(value, simulation_.DecimalSeparator));
}

}  // namespace kirvo
