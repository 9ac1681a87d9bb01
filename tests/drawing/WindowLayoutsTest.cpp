// The windows' layout table: lookups, and the tab order each window steps through.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "WindowLayouts.h"

using kirvo::drawing::ClientArea;
using kirvo::drawing::ControlKind;
using kirvo::drawing::ControlLayout;
using kirvo::drawing::Extent;
using kirvo::drawing::FindControl;
using kirvo::drawing::HelpWindowLayout;
using kirvo::drawing::MainWindowLayout;
using kirvo::drawing::WindowLayout;

namespace {

// The names of window's tab stops in tab order.
std::vector<std::string> TabOrder(const WindowLayout& window) {
    // Pointers into the window's own table: sorting them leaves the table in its order, and they
    // hold only while window lives. A TabStop of 0 keeps a control out of the tab order.
    std::vector<const ControlLayout*> stops;
    for (const ControlLayout& control : window.Controls) {
        if (control.TabStop != 0) stops.push_back(&control);
    }
    std::sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->TabStop < b->TabStop; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        // Stops are numbered 1, 2, 3 ... without gaps or repeats.
        EXPECT_EQ(stops[i]->TabStop, static_cast<int>(i) + 1) << stops[i]->Name;
        names.emplace_back(stops[i]->Name);
    }
    return names;
}

}  // namespace

TEST(WindowLayoutsTest, MainWindowTabsFromRunThroughTheBoxesToPrint) {
    EXPECT_EQ(TabOrder(MainWindowLayout()),
              (std::vector<std::string>{"Button1", "Edit1", "Edit2", "Edit3", "Edit4", "Button2", "Button3"}));
}

TEST(WindowLayoutsTest, HelpWindowTabsOnlyToClose) {
    // Both windows have a Button1: names identify a control only within its own window.
    EXPECT_EQ(TabOrder(HelpWindowLayout()), (std::vector<std::string>{"Button1"}));
    EXPECT_EQ(FindControl(HelpWindowLayout(), "Button1").Text, "Close");
}

TEST(WindowLayoutsTest, NamesAreUniqueInEachWindow) {
    // Taking the addresses works because both functions return references to layouts, not
    // temporaries.
    for (const WindowLayout* window : {&MainWindowLayout(), &HelpWindowLayout()}) {
        std::set<std::string_view> names;
        for (const ControlLayout& control : window->Controls) EXPECT_TRUE(names.insert(control.Name).second) << control.Name;
    }
}

TEST(WindowLayoutsTest, ControlsLieInsideTheClientExtent) {
    for (const WindowLayout* window : {&MainWindowLayout(), &HelpWindowLayout()}) {
        for (const ControlLayout& control : window->Controls) {
            // A label has Width 0, so for labels this line compares just the left edge.
            EXPECT_LE(control.Left + control.Width, window->ClientWidth) << control.Name;
            EXPECT_LE(control.Top + control.Height, window->ClientHeight) << control.Name;
            // Only labels fit their text; every other control has its designed size.
            EXPECT_EQ(control.Kind == ControlKind::Label, control.Width == 0) << control.Name;
        }
    }
}

TEST(WindowLayoutsTest, EachWindowOpensWithItsOuterSizeLessTheAssumedFrame) {
    EXPECT_EQ(ClientArea(MainWindowLayout().Width, MainWindowLayout().Height), (Extent{963, 621}));
    EXPECT_EQ(ClientArea(HelpWindowLayout().Width, HelpWindowLayout().Height), (Extent{733, 566}));
}

TEST(WindowLayoutsTest, UnknownNameThrowsWithItsName) {
    try {
        FindControl(MainWindowLayout(), "Edit9");
        // FAIL returns from the test, so a lookup that finds something cannot pass; an exception
        // of another type is not caught here and fails the test as well.
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "No control Edit9");
    }
}
