// The story table against what each screen must be: kind, line lengths,
// labels, targets, next screens and closing markers.
#include "episode1.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using game::Marker;
using Kind = game::ScreenKind;

namespace {

enum class Place { none, line_end, own_line };

struct ExpectedOption {
    std::string_view label;
    int target;
};

struct Expected {
    int number;
    Kind kind;
    std::vector<int> lengths;
    std::vector<ExpectedOption> options;
    int next;
    Marker marker;
    Place place;
};

// clang-format off
const std::vector<Expected> expected_screens = {
    {101, Kind::choice, {74, 73, 70, 62, 76, 16}, {{"Jump the guard", 102}, {"'Psss, help me escape'", 103}, {"Nothing", 104}, {"Eat the poop", 105}}, 0, Marker::none, Place::none},
    {102, Kind::ending, {73, 24}, {}, 0, Marker::the_end, Place::line_end},
    {103, Kind::pause, {75, 11}, {}, 104, Marker::none, Place::none},
    {104, Kind::choice, {72, 36}, {{"Jump the guard", 102}, {"'Psss, help me escape'", 103}, {"Nothing", 104}, {"Eat the poop", 105}}, 0, Marker::none, Place::none},
    {105, Kind::choice, {79, 73}, {{"Jump the guard", 106}, {"'Are you ok?'", 107}, {"Nothing", 104}, {"Eat more poop", 105}}, 0, Marker::none, Place::none},
};
// clang-format on

}  // namespace

TEST(Episode1, EveryScreenIsWhatTheStoryNeeds) {
    for (const auto& e : expected_screens) {
        SCOPED_TRACE("screen " + std::to_string(e.number));
        const game::ScreenRecord* r = game::find_screen(game::episode1, e.number);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, e.kind);
        ASSERT_EQ(r->line_count, e.lengths.size());
        for (std::size_t i = 0; i < e.lengths.size(); ++i)
            EXPECT_EQ(r->lines[i].size(), static_cast<std::size_t>(e.lengths[i]))
                << "line " << i + 1;
        ASSERT_EQ(r->option_count, e.options.size());
        for (std::size_t i = 0; i < e.options.size(); ++i) {
            EXPECT_EQ(r->options[i].label, e.options[i].label) << "option " << i + 1;
            EXPECT_EQ(r->options[i].target, e.options[i].target) << "option " << i + 1;
        }
        EXPECT_EQ(r->next, e.next);
        EXPECT_EQ(r->marker, e.marker);
        const std::string_view last = r->lines[r->line_count - 1];
        const std::string_view marker = game::marker_text(e.marker);
        switch (e.place) {
            case Place::none:
                EXPECT_EQ(last.find("THE END"), std::string_view::npos);
                EXPECT_EQ(last.find("YOU WIN"), std::string_view::npos);
                break;
            case Place::own_line: EXPECT_EQ(last, marker); break;
            case Place::line_end:
                ASSERT_GT(last.size(), marker.size() + 2);
                EXPECT_EQ(last.substr(last.size() - marker.size() - 2), "  " + std::string(marker));
                EXPECT_NE(last[last.size() - marker.size() - 3], ' ');
                break;
        }
    }
}

TEST(Episode1, TheTableHoldsExactlyTheScreensChecked) {
    EXPECT_EQ(game::episode1.size(), expected_screens.size());
}
