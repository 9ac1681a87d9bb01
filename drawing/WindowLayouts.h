// The designed layout of the program's windows: caption, place and size
// of each window, and every control's name, kind, place, size, text and tab
// stop. The Qt windows build themselves from it; the web page lays out the
// same windows from it.
#pragma once

#include <span>
#include <string_view>

namespace kirvo::drawing {

// What a control is.
enum class ControlKind {
    Label,   // one line of text, as wide as its text, 13 pixels high
    Edit,    // a one-line edit box
    Button,  // a push button
    Chart,   // the distribution chart
    Picture, // a drawing from the core (TheoryDrawing, ReplicateDrawing), Width x Height pixels
    Progress,  // a progress bar
    Memo,      // a text box of many lines, Width x Height pixels; Text: what it says while empty
    Table,     // a table of rows under column headings, read only, Width x Height pixels
};

// One control as designed (client-area pixels at 96 pixels per inch).
struct ControlLayout {
    std::string_view Name;  // the control's name in its window ("Label1", "Edit1" ...)
    ControlKind Kind;       // what it is
    int Left;               // left edge, pixels from the client area's left
    int Top;                // top edge, pixels from the client area's top
    int Width;              // width, pixels; 0 for a label (it fits its text)
    int Height;             // height, pixels; 0 for a label (one line, 13 pixels)
    std::string_view Text;  // caption, button text or a box's default text; "" for none (the chart: its look holds its texts)
    int TabStop;            // place in the tab order, 1 = first focused; 0: not a tab stop
};

// One window as designed.
struct WindowLayout {
    std::string_view Caption;  // the window's caption, exact text
    int Left;                  // outer left edge, pixels from the screen's left
    int Top;                   // outer top edge, pixels from the screen's top
    int Width;                 // outer width, frame included, pixels
    int Height;                // outer height, frame and caption bar included, pixels
    int ClientWidth;           // width the controls need; a narrower client area scrolls
    int ClientHeight;          // height the controls need; a lower client area scrolls
    std::span<const ControlLayout> Controls;  // in creation order: a later label covers an earlier one
};

// A size, pixels.
struct Extent {
    int Width = 0;   // pixels
    int Height = 0;  // pixels

    friend bool operator==(const Extent&, const Extent&) = default;
};

// The client area of a window whose outer size, frame and caption bar
// included, is width x height: that size less the assumed frame, a 4-pixel
// sizing frame all round and a 19-pixel caption bar on top. The window
// system tells the real frame only once the window is on the screen, after
// it has been placed; the client size is fixed before.
Extent ClientArea(int width, int height);

// The main window Form1.
const WindowLayout& MainWindowLayout();

// The help window Form2.
const WindowLayout& HelpWindowLayout();

// "Compare with Theory" (Form3): the run on screen beside drift theory, its
// picture (Image1), Copy Picture, Save Picture As… and Close.
const WindowLayout& TheoryWindowLayout();

// "Repeat Run" (Form4): the number of replicates (Edit1, captioned by
// Label1), Run, Stop, the progress bar and its text (Label2), the
// experiment's picture (Image1), and Copy Picture, Save Picture As…, Copy
// CSV, Copy Link, Copy Command and Close.
const WindowLayout& RepeatWindowLayout();

// "Class Experiment" (Form5): the class's run links (Memo1, captioned by
// Label1), Open File…, Replay, Stop, the progress bar and its text (Label2),
// the table of links (Table1), the pooled picture (Image1), and Copy Picture,
// Save Picture As…, Copy CSV and Close.
const WindowLayout& ClassWindowLayout();

// "Code for These Settings" (Form6): the QR code of the link to the page with
// the four texts and no seed (Image1), the link as text (Edit1, read only),
// two lines that say when other devices cannot open it (Label1, Label2),
// Copy Link and Close.
const WindowLayout& CodeWindowLayout();

// The control of window named name; throws std::out_of_range("No control <name>") when it has none.
const ControlLayout& FindControl(const WindowLayout& window, std::string_view name);

}  // namespace kirvo::drawing
