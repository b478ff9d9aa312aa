// Small screen tables for the compile-time rules of game/screen_record.h:
// the good one compiles, and each other case (chosen with -DCASE_name) breaks
// one rule and must fail to compile with that rule's message.
#include "screen_record.h"

using namespace game;

#define LINE_80 "Hours pass. Hours pass. Hours pass. Hours pass. Hours pass. Hours pass. Hours pa"
#define LABEL_28 "Sing a long song to a guard!"

// Screen 101 leads to a pause that comes back to it, and to an ending.
inline constexpr ScreenRecord cell = choice(101, {"A cell."}, {{"Wait", 102}, {"Shout", 103}});
inline constexpr ScreenRecord wait = pause(102, {"Hours pass."}, 101);
inline constexpr ScreenRecord shot = ending(103, Marker::the_end, {"Shot.  THE END"});

#if defined(CASE_good)
// Every size at its limit, and both places of a marker.
#define TABLE                                                                \
    choice(101, {LINE_80, "2", "3", "4", "5", "6"},                          \
           {{"Wait", 102}, {"Shout", 103}, {LABEL_28, 104}, {"Stay", 101}}), \
        wait, shot, ending(104, Marker::you_win, {"YOU WIN!!!!!"})
#elif defined(CASE_number_out_of_range)
#define TABLE                                                        \
    choice(101, {"A cell."}, {{"Wait", 102}, {"Shout", 176}}), wait, \
        ending(176, Marker::the_end, {"Shot.  THE END"})
#elif defined(CASE_seven_lines)
#define TABLE cell, pause(102, {"1", "2", "3", "4", "5", "6", "7"}, 101), shot
#elif defined(CASE_line_of_81)
#define TABLE cell, pause(102, {LINE_80 "s"}, 101), shot
#elif defined(CASE_line_with_a_tab)
#define TABLE cell, pause(102, {"Hours\tpass."}, 101), shot
#elif defined(CASE_one_option)
#define TABLE choice(101, {"A cell."}, {{"Wait", 102}}), wait
#elif defined(CASE_label_of_29)
#define TABLE choice(101, {"A cell."}, {{"Wait", 102}, {LABEL_28 "s", 103}}), wait, shot
#elif defined(CASE_marker_after_one_blank)
#define TABLE cell, wait, ending(103, Marker::the_end, {"Shot. THE END"})
#elif defined(CASE_pause_ending_like_a_marker)
#define TABLE cell, pause(102, {"Hours pass.  THE END"}, 101), shot
#elif defined(CASE_number_twice)
#define TABLE cell, wait, shot, ending(103, Marker::the_end, {"THE END"})
#elif defined(CASE_pause_to_an_ending)
#define TABLE cell, pause(102, {"Hours pass."}, 103), shot
#elif defined(CASE_missing_target)
#define TABLE choice(101, {"A cell."}, {{"Wait", 102}, {"Shout", 103}, {"Dig", 104}}), wait, shot
#elif defined(CASE_unreachable)
#define TABLE cell, wait, shot, ending(104, Marker::you_win, {"YOU WIN!!!!!"})
#else
#error "no such case"
#endif

inline constexpr auto table = std::to_array<ScreenRecord>({TABLE});
static_assert(table_rules_hold<table, first_screen>);
