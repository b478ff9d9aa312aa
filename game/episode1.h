// Episode 1, "Prison Escape": every screen of the story as one table of
// records. The rules at the bottom are checked when the program compiles.
#pragma once

#include <array>

#include "screen_record.h"

namespace game {

inline constexpr auto episode1 = std::to_array<ScreenRecord>({
    choice(101,
           {"You came here as a tourist. Then a bomb went off, and the police threw you",
            "in jail along with half the country. Nobody knows when anyone will leave.",
            "You have made up your mind: you are breaking out of this place, alone.",
            "Keys rattle. A guard unlocks the cell door and holds out a tin",
            "plate. \"Your dinner,\" he grins. \"It came straight out of my dog. Eat it all,",
            "tourist. Enjoy.\""},
           {{"Jump the guard", 102},
            {"'Psss, help me escape'", 103},
            {"Nothing", 104},
            {"Eat the poop", 105}}),

    ending(102, Marker::the_end,
           {"You leap at the guard. He steps back, draws his gun, and shoots you dead.",
            "Ouch. You died.  THE END"}),

    pause(103,
          {"You edge up to the bars and whisper, \"Psss, help me escape.\" The guard just",
           "laughs. Ha!"},
          104),

    choice(104,
           {"Hours crawl by in your cell. Then the door swings open and another guard",
            "shoves in a second plate of dog poop"},
           {{"Jump the guard", 102},
            {"'Psss, help me escape'", 103},
            {"Nothing", 104},
            {"Eat the poop", 105}}),

    choice(105,
           {"You force down a single bite and gag loudly. The guard watches you, turns green",
            "and throws up all over the floor. He leans on the wall, looking very ill."},
           {{"Jump the guard", 106},
            {"'Are you ok?'", 107},
            {"Nothing", 104},
            {"Eat more poop", 105}}),
});

static_assert(all_well_formed(episode1),
              "every screen needs 1-6 printable lines of 1-80 characters, a choice 2-4 "
              "options with labels of at most 28, and an ending its marker in place");
static_assert(numbers_unique(episode1), "screen numbers must be unique");
static_assert(pauses_lead_to_choices(episode1),
              "a pause screen must lead to a choice screen of the table");

}  // namespace game
