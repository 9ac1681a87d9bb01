/*
 * Holds the designed geometry of six windows as compile-time tables and hands them out by
 * reference. Each window has an array of controls, and a WindowLayout record joins that array to
 * the caption, the outer size and the client size the controls need. Callers take a layout from
 * its accessor and pick single controls out of it with FindControl. ClientArea turns an outer size
 * into a client size, and the records' client sizes fit within what it gives.
 */
#include "WindowLayouts.h"

#include <array>
#include <stdexcept>
#include <string>

namespace kirvo::drawing {
namespace {

using enum ControlKind;

// Created in this order, so a later label covers an earlier one.
constexpr std::array kMainControls{
    ControlLayout{"Label1", Label, 88, 496, 0, 0, "", 0},
    ControlLayout{"Label2", Label, 208, 496, 0, 0, "", 0},
    ControlLayout{"Label3", Label, 352, 496, 0, 0, "", 0},
    ControlLayout{"Label4", Label, 456, 496, 0, 0, "", 0},
    ControlLayout{"Label5", Label, 704, 472, 0, 0, "Input Parameters", 0},
    ControlLayout{"Label6", Label, 704, 592, 0, 0, "Generation", 0},
    ControlLayout{"Label7", Label, 704, 496, 0, 0, "No of Demes", 0},
    ControlLayout{"Label8", Label, 704, 560, 0, 0, "Initial Q", 0},
    ControlLayout{"Label9", Label, 704, 528, 0, 0, "Deme size", 0},
    ControlLayout{"Label10", Label, 24, 472, 0, 0, "Result Summary", 0},
    ControlLayout{"Label11", Label, 24, 496, 0, 0, "Generation", 0},
    ControlLayout{"Label12", Label, 152, 496, 0, 0, "Fix Demes", 0},
    ControlLayout{"Label13", Label, 288, 496, 0, 0, "Average Q", 0},
    ControlLayout{"Label14", Label, 432, 496, 0, 0, "Fst", 0},
    ControlLayout{"Button1", Button, 24, 536, 75, 25, "Run", 1},
    ControlLayout{"Chart1", Chart, 704, 40, 257, 385, "", 0},
    ControlLayout{"Edit1", Edit, 808, 496, 73, 21, "10", 2},
    ControlLayout{"Edit2", Edit, 808, 528, 73, 21, "20", 3},
    ControlLayout{"Edit3", Edit, 808, 560, 73, 21, "0.5", 4},
    ControlLayout{"Edit4", Edit, 808, 592, 73, 21, "100", 5},
    ControlLayout{"Button2", Button, 152, 536, 75, 25, "Help", 6},
    ControlLayout{"Button3", Button, 280, 536, 75, 25, "Print", 7},
};

// Every line of the help text starts at this column.
constexpr int kHelpTextLeft = 64;

// One label per line of text, already broken by hand, because a label is a single line and does
// not wrap. The names skip Label8 and Label9, so looking either up in this window throws. The only
// tab stop is the Close button.
constexpr std::array kHelpControls{
    ControlLayout{"Label1", Label, kHelpTextLeft, 48, 0, 0, "WHAT THE PROGRAM DOES:", 0},
    ControlLayout{"Label2", Label, kHelpTextLeft, 80, 0, 0, "KIRVO was written to demonstrate random genetic drift of gene frequencies with varying numbers of populations, and varying initial", 0},
    ControlLayout{"Label3", Label, kHelpTextLeft, 104, 0, 0, "population sizes and gene frequencies.  The model simulates random genetic drift in populations (demes) of the chosen size \"exactly\"; it", 0},
    ControlLayout{"Label4", Label, kHelpTextLeft, 128, 0, 0, "uses a random number generator based on the current gene frequency to choose whether to make each gene A or a in the next generation.", 0},
    ControlLayout{"Label5", Label, kHelpTextLeft, 184, 0, 0, "Q is the freq. of the A allele in the picture on the y-axis. Nos. of generations is shown on the x-axis.  Initial gene frequencies,", 0},
    ControlLayout{"Label6", Label, kHelpTextLeft, 208, 0, 0, "numbers of diploid individuals in each population (deme), and numbers of populations are set up by the user.  ", 0},
    ControlLayout{"Label7", Label, kHelpTextLeft, 256, 0, 0, "Please press run to simulate genetic drift. Press print to print out rtje result", 0},
    ControlLayout{"Label10", Label, kHelpTextLeft, 304, 0, 0, "In the inset diagram, there is a histogram of the numbers of populations with different gene frequencies for comparison with standard", 0},
    // Two textbook figures of drift in many small populations, for comparison with the inset histogram.
    ControlLayout{"Label11", Label, kHelpTextLeft, 328, 0, 0, "textbook figures (e.g. Hartl & Clark 1997 p. 274, Hedrick 2005 p. 297).", 0},
    ControlLayout{"Label12", Label, kHelpTextLeft, 384, 0, 0, "The bottom line gives some numerical results: the numbers of generations (Gen), the numbers of demes that have reached fixation", 0},
    ControlLayout{"Label13", Label, kHelpTextLeft, 408, 0, 0, "(FixdDemes), the average gene frequency over all populations (AvQ), and the value of Fst over the whole population (F).  ", 0},
    ControlLayout{"Button1", Button, 600, 456, 75, 25, "Close", 1},
};

// Image1 repeats kTheoryPictureWidth x kTheoryPictureHeight as plain numbers, so a change to the
// picture's size must be made here too. The button row starts 8 pixels below the picture: 8 + 560
// + 8 = 576.
constexpr std::array kTheoryControls{
    ControlLayout{"Image1", Picture, 8, 8, 640, 560, "", 0},
    ControlLayout{"Button1", Button, 8, 576, 100, 25, "Copy Picture", 1},
    ControlLayout{"Button2", Button, 116, 576, 100, 25, "Save Picture As…", 2},
    ControlLayout{"Button3", Button, 548, 576, 100, 25, "Close", 3},
};

// The top row shares one centre line although its heights differ: the 25-pixel buttons start at 6,
// the 21-pixel box and bar at 8. The bottom buttons step by 108, a width of 100 and a gap of 8, so
// the sixth ends at 648, level with the picture's right edge. Label2 starts empty and has width 0,
// as it grows with the text it is given.
constexpr std::array kRepeatControls{
    ControlLayout{"Label1", Label, 8, 12, 0, 0, "Replicates", 0},
    ControlLayout{"Edit1", Edit, 72, 8, 73, 21, "100", 1},
    ControlLayout{"Button1", Button, 156, 6, 75, 25, "Run", 2},
    ControlLayout{"Button2", Button, 240, 6, 75, 25, "Stop", 3},
    ControlLayout{"Progress1", Progress, 324, 8, 324, 21, "", 0},
    ControlLayout{"Label2", Label, 8, 36, 0, 0, "", 0},
    ControlLayout{"Image1", Picture, 8, 56, 640, 520, "", 0},
    ControlLayout{"Button3", Button, 8, 584, 100, 25, "Copy Picture", 4},
    ControlLayout{"Button4", Button, 116, 584, 100, 25, "Save Picture As…", 5},
    ControlLayout{"Button5", Button, 224, 584, 100, 25, "Copy CSV", 6},
    ControlLayout{"Button6", Button, 332, 584, 100, 25, "Copy Link", 7},
    ControlLayout{"Button7", Button, 440, 584, 100, 25, "Copy Command", 8},
    ControlLayout{"Button8", Button, 548, 584, 100, 25, "Close", 9},
};

// Rows are stacked with 8 pixels between the larger boxes, so a change of one height moves
// everything below it: the memo ends at 26 + 96 = 122 and the buttons start at 130, the table ends
// at 308 and the picture starts at 316. The progress bar fills what the buttons leave, 282 + 446 =
// 728, the right edge of the memo, table and picture. The table takes a tab stop between Stop and
// Copy Picture.
constexpr std::array kClassControls{
    ControlLayout{"Label1", Label, 8, 8, 0, 0, "Run links, one per line", 0},
    ControlLayout{"Memo1", Memo, 8, 26, 720, 96, "Paste the class's run links here, or drop a file of them", 1},
    ControlLayout{"Button1", Button, 8, 130, 100, 25, "Open File…", 2},
    ControlLayout{"Button2", Button, 116, 130, 75, 25, "Replay", 3},
    ControlLayout{"Button3", Button, 199, 130, 75, 25, "Stop", 4},
    ControlLayout{"Progress1", Progress, 282, 132, 446, 21, "", 0},
    ControlLayout{"Label2", Label, 8, 162, 0, 0, "", 0},
    ControlLayout{"Table1", Table, 8, 180, 720, 128, "", 5},
    ControlLayout{"Image1", Picture, 8, 316, 720, 400, "", 0},
    ControlLayout{"Button4", Button, 8, 724, 100, 25, "Copy Picture", 6},
    ControlLayout{"Button5", Button, 116, 724, 100, 25, "Save Picture As…", 7},
    ControlLayout{"Button6", Button, 224, 724, 100, 25, "Copy CSV", 8},
    ControlLayout{"Button7", Button, 628, 724, 100, 25, "Close", 9},
};

constexpr std::array kCodeControls{
    ControlLayout{"Image1", Picture, 8, 8, 400, 400, "", 0},
    ControlLayout{"Edit1", Edit, 8, 416, 400, 21, "", 1},
    ControlLayout{"Label1", Label, 8, 444, 0, 0, "", 0},
    ControlLayout{"Label2", Label, 8, 460, 0, 0, "", 0},
    ControlLayout{"Button1", Button, 8, 484, 100, 25, "Copy Link", 2},
    ControlLayout{"Button2", Button, 308, 484, 100, 25, "Close", 3},
};

constexpr int kSizingFrame = 4;  // the assumed frame's width on every side, pixels
constexpr int kCaptionBar = 19;  // the assumed caption bar's height, pixels

// The client size reaches the furthest control edges: Chart1 ends at 704 + 257 = 961 and Edit4 at
// 592 + 21 = 613. ClientArea(971, 648) gives 963 x 621, so with the assumed frame nothing scrolls.
// A control moved or enlarged past these edges needs larger numbers here.
constexpr WindowLayout kMainWindow{"Kirvo Simulation ", 77, 67, 971, 648, 961, 613, kMainControls};
constexpr WindowLayout kHelpWindow{"Help", 166, 152, 741, 593, 722, 481, kHelpControls};
// From here on the outer size is the client size plus the assumed frame exactly: 656 + 8 = 664 and
// 609 + 19 + 8 = 636. The client size itself is the furthest control edge plus a margin of 8, here
// 648 + 8 and 601 + 8, so the two pairs must be changed together.
constexpr WindowLayout kTheoryWindow{"Compare with Theory", 120, 90, 664, 636, 656, 609, kTheoryControls};
constexpr WindowLayout kRepeatWindow{"Repeat Run", 140, 110, 664, 644, 656, 617, kRepeatControls};
constexpr WindowLayout kClassWindow{"Class Experiment", 100, 20, 744, 784, 736, 757, kClassControls};
constexpr WindowLayout kCodeWindow{"Code for These Settings", 200, 60, 424, 544, 416, 517, kCodeControls};

}  // namespace

// The frame is taken off twice in each direction, the caption bar once and from the height only.
// The result is not clamped: a width below 8 or a height below 27 comes out negative.
Extent ClientArea(int width, int height) {
    return {width - 2 * kSizingFrame, height - kCaptionBar - 2 * kSizingFrame};
}

// The accessors return references to constants that live as long as the program, so a caller may
// keep the reference, the control span or the texts without copying them.
const WindowLayout& MainWindowLayout() { return kMainWindow; }

const WindowLayout& HelpWindowLayout() { return kHelpWindow; }

const WindowLayout& TheoryWindowLayout() { return kTheoryWindow; }

const WindowLayout& RepeatWindowLayout() { return kRepeatWindow; }

const WindowLayout& ClassWindowLayout() { return kClassWindow; }

const WindowLayout& CodeWindowLayout() { return kCodeWindow; }

// Compares names exactly, case included, and returns the first match. Names are unique within each
// window here but repeat between windows: "Button1" is Run in the main window and Close in the
// help window, so the right layout must be passed. The reference points into the window's control
// array, not to a copy.
const ControlLayout& FindControl(const WindowLayout& window, std::string_view name) {
    for (const ControlLayout& control : window.Controls) {
        if (control.Name == name) return control;
    }
    throw std::out_of_range("No control " + std::string(name));
}

}  // namespace kirvo::drawing
