#include "Unit2.h"

#include "FormBuilder.h"
#include "TClientArea.h"

#include <vector>

namespace kirvo {
namespace {

// Most pixels from one line's top to the next within a paragraph.
constexpr int kLineStep = 24;

// The lines as one text: a paragraph's lines joined by blanks, paragraphs
// (lines further apart than kLineStep) by line feeds.
QString JoinedText(const std::vector<platform::TLabel*>& lines) {
    QString text;
    const platform::TLabel* previous = nullptr;
    for (const platform::TLabel* line : lines) {
        if (previous != nullptr) {
            text += line->y() - previous->y() > kLineStep ? QStringLiteral("\n") : QStringLiteral(" ");
        }
        text += line->Caption().trimmed();
        previous = line;
    }
    return text;
}

// The place the lines cover on their parent.
QRect LinesArea(const std::vector<platform::TLabel*>& lines) {
    QRect area;
    for (const platform::TLabel* line : lines) area |= line->geometry();
    return area;
}

}  // namespace

TForm2::TForm2() : TForm(platform::FormLayoutOf(drawing::HelpWindowLayout())) {
    const FormBuilder build(*this, drawing::HelpWindowLayout());
    Label1 = build.Label("Label1");
    Label2 = build.Label("Label2");
    Label3 = build.Label("Label3");
    Label4 = build.Label("Label4");
    Label5 = build.Label("Label5");
    Label6 = build.Label("Label6");
    Label7 = build.Label("Label7");
    Label10 = build.Label("Label10");
    Label11 = build.Label("Label11");
    Label12 = build.Label("Label12");
    Label13 = build.Label("Label13");
    Button1 = build.Button("Button1");
    Button1->SetOnClick([this] { Button1Click(); });
    build.ApplyTabOrder();
    // Besides its lines, the text is read as one document.
    const std::vector<platform::TLabel*> lines{Label1, Label2,  Label3,  Label4,  Label5, Label6,
                                               Label7, Label10, Label11, Label12, Label13};
    ClientArea().SetPicture(LinesArea(lines), windowTitle(), JoinedText(lines), QAccessible::Document);
}

void TForm2::Button1Click() { close(); }

}  // namespace kirvo
