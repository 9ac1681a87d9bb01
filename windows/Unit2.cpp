#include "Unit2.h"

#include "FormBuilder.h"

namespace kirvo {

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
}

void TForm2::Button1Click() { close(); }

}  // namespace kirvo
