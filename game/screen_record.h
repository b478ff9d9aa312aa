// One screen of Episode 1 as data, and the rules every table of screens must
// keep. The rules are constexpr so that a broken table fails to compile.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace game {

enum class ScreenKind { choice, pause, ending };

// The closing marker of an ending screen. It is part of the narrative text;
// the record names it so the table can be checked for it.
enum class Marker { none, the_end, you_win };

inline constexpr std::string_view marker_text(Marker m) {
    switch (m) {
        case Marker::the_end: return "THE END";
        case Marker::you_win: return "YOU WIN!!!!!";
        case Marker::none: break;
    }
    return {};
}

inline constexpr int first_screen = 101;
inline constexpr int last_screen = 175;
inline constexpr std::size_t max_lines = 6;
inline constexpr std::size_t max_options = 4;
inline constexpr std::size_t max_line_length = 80;
inline constexpr std::size_t max_label_length = 28;

struct Option {
    std::string_view label;
    int target = 0;
};

struct ScreenRecord {
    int number = 0;
    ScreenKind kind = ScreenKind::choice;
    std::array<std::string_view, max_lines> lines{};
    std::size_t line_count = 0;
    std::array<Option, max_options> options{};
    std::size_t option_count = 0;
    int next = 0;                  // pause screens only
    Marker marker = Marker::none;  // ending screens only
};

namespace detail {
constexpr ScreenRecord with_lines(int number, ScreenKind kind,
                                  std::initializer_list<std::string_view> lines) {
    ScreenRecord r;
    r.number = number;
    r.kind = kind;
    // Extra lines are dropped here and caught by the line-count rule below.
    for (auto line : lines) {
        if (r.line_count < max_lines) r.lines[r.line_count] = line;
        ++r.line_count;
    }
    return r;
}
}  // namespace detail

constexpr ScreenRecord choice(int number, std::initializer_list<std::string_view> lines,
                              std::initializer_list<Option> options) {
    ScreenRecord r = detail::with_lines(number, ScreenKind::choice, lines);
    for (auto o : options) {
        if (r.option_count < max_options) r.options[r.option_count] = o;
        ++r.option_count;
    }
    return r;
}

constexpr ScreenRecord pause(int number, std::initializer_list<std::string_view> lines, int next) {
    ScreenRecord r = detail::with_lines(number, ScreenKind::pause, lines);
    r.next = next;
    return r;
}

constexpr ScreenRecord ending(int number, Marker marker,
                              std::initializer_list<std::string_view> lines) {
    ScreenRecord r = detail::with_lines(number, ScreenKind::ending, lines);
    r.marker = marker;
    return r;
}

// ---- Rules of a screen table ----

constexpr bool is_printable(std::string_view s) {
    for (char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

constexpr bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

constexpr bool number_in_range(const ScreenRecord& r) {
    return r.number >= first_screen && r.number <= last_screen;
}

constexpr bool line_count_fits(const ScreenRecord& r) {
    return r.line_count >= 1 && r.line_count <= max_lines;
}

constexpr bool lines_fit(const ScreenRecord& r) {
    for (std::size_t i = 0; i < r.line_count && i < max_lines; ++i) {
        auto line = r.lines[i];
        if (line.empty() || line.size() > max_line_length || !is_printable(line)) return false;
    }
    return true;
}

constexpr bool option_count_fits(const ScreenRecord& r) {
    if (r.kind != ScreenKind::choice) return r.option_count == 0;
    return r.option_count >= 2 && r.option_count <= max_options;
}

constexpr bool labels_fit(const ScreenRecord& r) {
    for (std::size_t i = 0; i < r.option_count && i < max_options; ++i) {
        auto label = r.options[i].label;
        if (label.empty() || label.size() > max_label_length || !is_printable(label)) return false;
    }
    return true;
}

// The marker is either the whole last line or its end after two blanks; a
// screen without a marker must not look as if it had one.
constexpr bool marker_in_place(const ScreenRecord& r) {
    if (r.kind != ScreenKind::ending && r.marker != Marker::none) return false;
    // Too many lines are the line-count rule's to reject: the last one was dropped.
    if (r.line_count > max_lines) return true;
    const std::string_view last = r.line_count > 0 ? r.lines[r.line_count - 1] : "";
    if (r.marker == Marker::none) {
        return !ends_with(last, marker_text(Marker::the_end)) &&
               !ends_with(last, marker_text(Marker::you_win));
    }
    std::string_view m = marker_text(r.marker);
    if (last == m) return true;
    return ends_with(last, m) && last.size() >= m.size() + 3 &&
           last[last.size() - m.size() - 1] == ' ' && last[last.size() - m.size() - 2] == ' ' &&
           last[last.size() - m.size() - 3] != ' ';
}

constexpr bool record_well_formed(const ScreenRecord& r) {
    return number_in_range(r) && line_count_fits(r) && lines_fit(r) && option_count_fits(r) &&
           labels_fit(r) && marker_in_place(r);
}

// The position of screen `number` in the table, or N when it is not there.
// The rules below work with positions: compile-time pointer comparisons are
// refused by some instrumented builds.
template <std::size_t N>
constexpr std::size_t index_of(const std::array<ScreenRecord, N>& table, int number) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].number == number) return i;
    return N;
}

// The record of screen `number`, or nullptr when the table has none.
inline const ScreenRecord* find_screen(std::span<const ScreenRecord> table, int number) {
    for (const auto& r : table)
        if (r.number == number) return &r;
    return nullptr;
}

template <std::size_t N>
constexpr bool every_record(const std::array<ScreenRecord, N>& table,
                            bool (*rule)(const ScreenRecord&)) {
    for (const auto& r : table)
        if (!rule(r)) return false;
    return true;
}

template <std::size_t N>
constexpr bool all_well_formed(const std::array<ScreenRecord, N>& table) {
    return every_record(table, record_well_formed);
}

template <std::size_t N>
constexpr bool numbers_unique(const std::array<ScreenRecord, N>& table) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (table[i].number == table[j].number) return false;
    return true;
}

// A pause screen must lead to a choice screen that is in the table.
template <std::size_t N>
constexpr bool pauses_lead_to_choices(const std::array<ScreenRecord, N>& table) {
    for (const auto& r : table) {
        if (r.kind != ScreenKind::pause) continue;
        const std::size_t next = index_of(table, r.next);
        if (next == N || table[next].kind != ScreenKind::choice) return false;
    }
    return true;
}

template <std::size_t N>
constexpr bool targets_present(const std::array<ScreenRecord, N>& table) {
    for (const auto& r : table)
        for (std::size_t i = 0; i < r.option_count && i < max_options; ++i)
            if (index_of(table, r.options[i].target) == N) return false;
    return true;
}

// Every screen can be reached from `start` by options and pause screens.
template <std::size_t N>
constexpr bool all_reachable_from(const std::array<ScreenRecord, N>& table, int start) {
    std::array<bool, N> reached{};
    // Marks a screen reached; says whether that is news.
    auto mark = [&](int number) {
        const std::size_t i = index_of(table, number);
        if (i == N || reached[i]) return false;
        reached[i] = true;
        return true;
    };
    mark(start);
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < N; ++i) {
            if (!reached[i]) continue;
            const ScreenRecord& r = table[i];
            if (r.kind == ScreenKind::pause && mark(r.next)) grew = true;
            for (std::size_t o = 0; o < r.option_count && o < max_options; ++o)
                if (mark(r.options[o].target)) grew = true;
        }
    }
    for (bool r : reached)
        if (!r) return false;
    return true;
}

// Every rule of a screen table, each with its own message, checked where a
// table is defined: static_assert(table_rules_hold<table, first_screen>).
template <const auto& table, int start>
struct TableRules {
    static_assert(every_record(table, number_in_range),
                  "screen numbers must lie between 101 and 175");
    static_assert(every_record(table, line_count_fits), "a screen has 1 to 6 lines");
    static_assert(every_record(table, lines_fit), "a line has 1 to 80 printable characters");
    static_assert(every_record(table, option_count_fits),
                  "a choice screen has 2 to 4 options, other screens none");
    static_assert(every_record(table, labels_fit),
                  "an option label has 1 to 28 printable characters");
    static_assert(every_record(table, marker_in_place),
                  "an ending's marker is its whole last line or ends it after two blanks, and "
                  "no other last line ends like a marker");
    static_assert(numbers_unique(table), "screen numbers must be unique");
    static_assert(pauses_lead_to_choices(table),
                  "a pause screen must lead to a choice screen of the table");
    static_assert(targets_present(table), "every option must lead to a screen of the table");
    static_assert(all_reachable_from(table, start),
                  "every screen must be reachable from the first");
    static constexpr bool hold = true;
};

template <const auto& table, int start>
inline constexpr bool table_rules_hold = TableRules<table, start>::hold;

}  // namespace game
