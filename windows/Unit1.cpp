#include "Unit1.h"

#include <QEvent>
#include <QLocale>

#include <functional>
#include <utility>

#include "NumberTexts.h"
#include "PictureMenu.h"
#include "RunSimulation.h"
#include "Unit2.h"

using kirvo::platform::FormLayout;
using kirvo::platform::TButton;
using kirvo::platform::TChart;
using kirvo::platform::TEdit;
using kirvo::platform::TLabel;

namespace {

const FormLayout kLayout{"Kirvo Simulation ", 77, 67, 971, 648, QSize(961, 613)};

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
    ~AtExit() { done_(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    std::function<void()> done_;
};

QString WholeText(long long value) { return QString::fromStdString(kirvo::IntToText(value)); }

// Accessible name of the plot: the window surface it is drawn on.
const QString kPlotName = QStringLiteral("Trajectory plot");

}  // namespace

namespace kirvo {

TForm1::TForm1() : TForm(kLayout), PlotViews(simulation_) {
    CreateLabels();
    CreateControls();
    ConfigureChart();
    SetTabOrder({Button1, Edit1, Edit2, Edit3, Edit4, Button2, Button3});
    ReadRegionalSettings();
    NameControls();
    new PictureMenu(*this);
}

void TForm1::CreateLabels() {
    QWidget* c = Client();
    // Created in this order, so a later label covers an earlier one.
    Label1 = new TLabel(c, 88, 496, "");
    Label2 = new TLabel(c, 208, 496, "");
    Label3 = new TLabel(c, 352, 496, "");
    Label4 = new TLabel(c, 456, 496, "");
    Label5 = new TLabel(c, 704, 472, "Input Parameters");
    Label6 = new TLabel(c, 704, 592, "Generation");
    Label7 = new TLabel(c, 704, 496, "No of Demes");
    Label8 = new TLabel(c, 704, 560, "Initial Q");
    Label9 = new TLabel(c, 704, 528, "Deme size");
    Label10 = new TLabel(c, 24, 472, "Result Summary");
    Label11 = new TLabel(c, 24, 496, "Generation");
    Label12 = new TLabel(c, 152, 496, "Fix Demes");
    Label13 = new TLabel(c, 288, 496, "Average Q");
    Label14 = new TLabel(c, 432, 496, "Fst");
}

void TForm1::CreateControls() {
    QWidget* c = Client();
    Button1 = new TButton(c, QRect(24, 536, 75, 25), "Run");
    Chart1 = new TChart(c);
    Chart1->setGeometry(704, 40, 257, 385);
    Series1 = &Chart1->Series();
    Edit1 = new TEdit(c, QRect(808, 496, 73, 21), "10");
    Edit2 = new TEdit(c, QRect(808, 528, 73, 21), "20");
    Edit3 = new TEdit(c, QRect(808, 560, 73, 21), "0.5");
    Edit4 = new TEdit(c, QRect(808, 592, 73, 21), "100");
    Button2 = new TButton(c, QRect(152, 536, 75, 25), "Help");
    Button3 = new TButton(c, QRect(280, 536, 75, 25), "Print");
    Button1->SetOnClick([this] { Button1Click(); });
    Button2->SetOnClick([this] { Button2Click(); });
    Button3->SetOnClick([this] { Button3Click(); });
}

void TForm1::ConfigureChart() {
    // The chart's stored settings, in the order they are applied.
    Chart1->AllowPanning = TChart::pmNone;
    Chart1->BackWall.Brush.Style = TChart::bsClear;
    Chart1->BackWall.Color = Qt::white;
    Chart1->Title.Text = QStringList{"Deme distribution of Q"};
    Chart1->SetBackColor(Qt::white);
    Chart1->BottomAxis.Grid.Visible = false;
    Chart1->BottomAxis.MinorTicks.Visible = false;
    Chart1->BottomAxis.Title.Caption = "Q";
    Chart1->LeftAxis.Grid.Visible = false;
    Chart1->LeftAxis.Title.Caption = "No. of demes";
    Chart1->Legend.Visible = false;
    Chart1->View3D = false;
    Chart1->setFocusPolicy(Qt::NoFocus);
    Series1->Marks.ArrowLength = 20;
    Series1->Marks.Visible = false;
    Series1->BarPen.Visible = false;
    Series1->BarWidthPercent = 100;
    Series1->SideMargins = false;
    Series1->SeriesColor = QColor(255, 0, 0);
    Series1->XValues = {false, "X", 1.0, kirvo::platform::TBarSeries::loAscending};
    Series1->YValues = {false, "Bar", 1.0, kirvo::platform::TBarSeries::loNone};
}

void TForm1::Button1Click() {
    const AtExit describe([this] { DescribeResult(); });
    PresentAtExit present(Canvas());
    const kirvo::ParameterTexts texts{Edit1->text().toStdString(), Edit2->text().toStdString(),
                                      Edit3->text().toStdString(), Edit4->text().toStdString()};
    kirvo::RunSimulation(simulation_, texts, *this);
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
    simulation_.DecimalSeparator = point.isEmpty() ? "." : point.toStdString();
}

void TForm1::NameControls() {
    const std::pair<TEdit*, TLabel*> boxes[] = {{Edit1, Label7}, {Edit2, Label9}, {Edit3, Label8}, {Edit4, Label6}};
    for (const auto& [box, caption] : boxes) box->setAccessibleName(caption->Caption());
    for (TButton* button : {Button1, Button2, Button3}) button->setAccessibleName(button->text());
    Client()->setAccessibleName(kPlotName);
    Client()->setAccessibleDescription(QStringLiteral("No run yet."));
    Chart1->setAccessibleName(Chart1->Title.Text.join(QLatin1Char(' ')));
    Chart1->setAccessibleDescription(QStringLiteral("No bars yet."));
}

void TForm1::DescribeResult() {
    // A run that failed before its first generation left plot, chart and
    // labels as they were (its parameters may be half read): so do the descriptions.
    if (simulation_.State.Generation == 0) return;
    const kirvo::RunParameters& run = simulation_.Parameters;
    const QString parameters = QStringLiteral("Q of %1 demes of size %2 from Initial Q %3 over %4 generations.")
                                   .arg(WholeText(run.DemeCount), WholeText(run.DemeSize), RealText(run.InitialQ),
                                        WholeText(run.Generations));
    // The summary line as the labels show it.
    const std::pair<TLabel*, TLabel*> pairs[] = {{Label11, Label1}, {Label12, Label2}, {Label13, Label3}, {Label14, Label4}};
    QStringList summary;
    for (const auto& [caption, value] : pairs) summary << caption->Caption() + QLatin1Char(' ') + value->Caption();
    Client()->setAccessibleDescription(parameters + QStringLiteral(" Result Summary: ") + summary.join(QStringLiteral(", ")) +
                                       QLatin1Char('.'));
    QStringList classes;
    for (int j = 0; j < Series1->Count(); ++j) classes << Series1->Label(j) + QStringLiteral(": ") + RealText(Series1->YValue(j));
    Chart1->setAccessibleDescription(QStringLiteral("No. of demes in each class of Q: ") + classes.join(QStringLiteral("; ")) +
                                     QLatin1Char('.'));
}

QString TForm1::DecimalSeparator() const { return QString::fromStdString(simulation_.DecimalSeparator); }

QString TForm1::RealText(Extended value) const {
    return QString::fromStdString(kirvo::RealToText(value, simulation_.DecimalSeparator));
}

}  // namespace kirvo
