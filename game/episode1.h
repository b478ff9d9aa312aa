// Episode 1, "Prison Escape": every screen of the story as one table of
// records. The rules at the bottom are checked when the program compiles.
#pragma once

#include <array>

#include "screen_record.h"

namespace game {

// The whole story is a graph of records linked by screen number: a choice goes to an option's
// target, a pause to its next screen, and an ending stops. Lookups search by number, so the order
// here is only for readers. The records keep no flags; what the player has done is held in which
// screen he is on. That is why one hallway appears as 127, 132, 149 and 161, and the armory as
// 122, 135 and 152: "Goto armory" means 122 from 127, but 135 once 128 has led to 132. Send a
// "Leave" option back to the matching hallway, or the story forgets progress.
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
            "shoves in a fresh plate of dog poop."},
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

    choice(106,
           {"While the guard is busy throwing up, you knock him silly and take his keys",
            "and his gun. You are out of your cell, but you still have to get out of prison."},
           {{"Shoot the guard", 108}, {"Take him hostage", 109}, {"Leave him be", 110}}),

    choice(107,
           {"You ask the sick guard if he is all right. He wipes his chin: 'Why do you care?'"},
           {{"'I don't care'", 111}, {"'I hate to see someone sick'", 112}, {"'Ha ha!'", 113}}),

    ending(108, Marker::the_end,
           {"You shoot the guard. The shot echoes all over the cell block, and more guards",
            "storm in and shoot you.  THE END"}),

    choice(109, {"With the guard as your hostage, you head for the doors out of the cell block."},
           {{"Enter cell block guard post", 114}, {"Free other prisoners", 115}}),

    ending(110, Marker::the_end,
           {"You let the guard be and make a run for the cell block exit. Behind you, he",
            "staggers up to the wall and pulls the alarm. Guards pour in from all sides",
            "and shoot you full of holes before you get near it.  THE END"}),

    pause(111, {"'Figures,' the guard says. He had expected nothing else. He gets up and leaves."},
          104),

    choice(112,
           {"The guard stares at you. 'You're too nice to be in here. What did you do?'",
            "'Bad luck,' you say. He nods. 'Tell you what. Work for the prison. It beats what",
            "you have been eating, I can promise you that. So, what do you say? Do you want",
            "the job or not? Well? Answer!"},
           {{"'Heck no!'", 116}, {"'I guess'", 117}, {"Jump the guard", 102}}),

    ending(113, Marker::the_end,
           {"You laugh in the guard's face. He turns red, roars with rage and strangles you.",
            "THE END"}),

    choice(114,
           {"In the cell block guard post, three guards point their guns at you. 'Drop it!'",
            "they growl. 'He's nothing to us.'"},
           {{"Drop your gun", 118}, {"Run", 119}, {"Shoot", 120}}),

    choice(115,
           {"The freed prisoners storm the guard post. Alarms ring, and a huge brawl",
            "breaks out with the guards. Your hostage uses the chaos to slip away.",
            "You edge past the brawling crowd and run and run until you reach a hallway,",
            "out of breath but unharmed."},
           {{"Goto cafiteria", 121}, {"Goto armory", 122}, {"Goto security room", 123}}),

    pause(116,
          {"'Heck no!' you say. The guard shrugs and leaves. 'Fine. Then rot in your cell,",
           "eating poop.'"},
          104),

    pause(
        117,
        {"'I guess,' you say. The guard brings you to a warehouse and puts you to work", "there."},
        124),

    ending(
        118, Marker::the_end,
        {"You drop the gun. The guards look at each other, laugh and shoot you dead.", "THE END"}),

    choice(119,
           {"You run for it, but the guards catch up with you and drag you to an execution",
            "room. Uh-oh."},
           {{"Fight", 102}, {"'Please don't'", 125}, {"Take your fate", 126}}),

    ending(120, Marker::the_end,
           {"You open fire and drop one guard. Then the rest drop you. Genius plan.", "THE END"}),

    ending(121, Marker::the_end,
           {"You walk into the cafeteria. It's packed with guards. What happens next",
            "is not for kids.  THE END"}),

    pause(122, {"The armory is locked."}, 127),

    choice(123,
           {"At the door of the security room you peek in through the window and see two",
            "guards chatting next to a camera and a shiny key."},
           {{"Rush in shooting", 128}, {"Sneak in shooting", 129}, {"Leave", 127}}),

    choice(124,
           {"After a hard shift in the warehouse work room, you stop for a break and",
            "a good meal. The guard says you're doing fine work."},
           {{"Jump the guard", 102}, {"Work harder", 130}, {"'I'm tired of work'", 131}}),

    ending(125, Marker::the_end,
           {"You beg for mercy. The guards say no. The electric chair does its job.  THE END"}),

    pause(
        126,
        {"You give in to your fate. The guards strap you in tight and throw the switch,",
         "but nothing happens: the power's out. A grumbling guard drags you back", "to your cell."},
        104),

    choice(127, {"Your in a hallway."},
           {{"Goto cafiteria", 121}, {"Goto armory", 122}, {"Goto security room", 123}}),

    pause(128,
          {"You storm in while the camera looks the other way and gun down both guards",
           "before they can even react. You smash the camera, grab the key and slip out."},
          132),

    ending(129, Marker::the_end,
           {"You try to sneak in, but both guards spot you in time and shoot first.",
            "Bang, bang.  THE END"}),

    choice(130,
           {"The guard is pleased. 'I'm Bob,' he says. 'You've earned my trust. How about",
            "a new job? You'll carry the food to the prisoners, every meal, every cell.",
            "Do you understand me?'"},
           {{"'No, I like the work room'", 124}, {"'Heck no!'", 133}, {"'ok'", 134}}),

    pause(131,
          {"'I'm tired of work,' you tell the guard. He notes that and sends you back to",
           "your cell."},
          104),

    choice(132, {"Your in a hallway."},
           {{"Goto cafiteria", 121},
            {"Goto armory", 135},
            {"Goto control room", 136},
            {"Goto exit", 137}}),

    pause(133, {"'Heck no!' you reply. The guard sighs and escorts you back to your cell."}, 104),

    pause(134,
          {"'ok,' you say. The guard brings you to the cafeteria. 'Shovel up the poop and",
           "deliver it,' he explains. 'And you may eat anything you like. Enjoy!'"},
          138),

    choice(135,
           {"You peek into the armory and count four guards and two cameras. Lousy odds.", "Gulp."},
           {{"Run in and shoot", 139}, {"Sneak in and shoot", 140}, {"Leave", 132}}),

    choice(136,
           {"The guard post in front of the control room is empty. Inside the control",
            "room sit six guards."},
           {{"Enter control room", 141}, {"Pull the alarm", 142}, {"Leave", 132}}),

    choice(137,
           {"At the exit guard post you count four guards, two cameras and a steel door",
            "in your path."},
           {{"Fight guards", 143}, {"Leave", 132}}),

    choice(138, {"After a full day of poop deliveries, you rest and eat some dinner."},
           {{"Work more", 144}, {"Leave cafiteria", 145}}),

    ending(139, Marker::the_end,
           {"You rush into the armory shooting, kill one guard and die too.  THE END"}),

    ending(140, Marker::the_end,
           {"You slip into the armory and kill one guard before you die.  THE END"}),

    ending(141, Marker::the_end,
           {"You step into the control room and get shot at once. Oof.  THE END"}),

    choice(142, {"You pull the alarm, and guards from all over come running toward you."},
           {{"Hide", 146}, {"Hide and fight", 147}, {"Leave", 148}}),

    ending(143, Marker::the_end,
           {"Your aim is so poor that the guards shoot you on the spot.  THE END"}),

    choice(144,
           {"After you have worked for a while, the guard who runs the work comes in.",
            "'Get a fellow prisoner to confess to a murder,' he says, 'and you will walk",
            "out of here a free man.' He picks poop from his molars."},
           {{"'Sure'", 159}, {"'Sorry'", 138}}),

    choice(145, {"You leave the cafeteria. The guards watch you warily."},
           {{"Goto cell block", 150}, {"Goto cafiteria", 138}, {"Goto control room", 151}}),

    pause(146,
          {"You hide behind a desk. The guards storm in and after a while find you, but",
           "they just lock you in your cell again."},
          104),

    ending(147, Marker::the_end,
           {"You fire from cover as the guards burst in, and hold out a while till they",
            "overrun you.  THE END"}),

    pause(148, {"You dash out just ahead of the rush."}, 149),

    choice(149, {"Your in a hallway."},
           {{"Goto cafiteria", 121}, {"Goto armory", 152}, {"Goto exit", 153}}),

    choice(150, {"You enter the cell block. Now what?"},
           {{"Free prisoners", 154}, {"Mock prisoners", 155}, {"Leave", 156}}),

    pause(151, {"'Control room's off limits!' The guards push you out."}, 156),

    choice(152,
           {"The armory's unguarded; the alarm drew its guards off. You see a machine",
            "gun and a key."},
           {{"Take stuff and leave", 157}, {"Sound alarm!", 158}, {"Leave", 149}}),

    choice(153, {"Six guards hold the exit, extra jumpy since the alarm."},
           {{"Fight", 143}, {"Leave", 149}}),

    pause(154,
          {"The freed prisoners brawl with the guards who storm in. You grab a key that",
           "got dropped and sneak out the door."},
          160),

    pause(
        155,
        {"You taunt the prisoners until their uproar brings the guards. The beefy one",
         "throws you back into the cell with the prisoners, who are SO happy to see you.", "Ouch."},
        104),

    choice(156, {"You stand in a hallway, watched by wary guards."},
           {{"Goto cell block", 150}, {"Goto cafiteria", 138}, {"Goto control room", 151}}),

    pause(157, {"You grab the key and the gun, and leave."}, 161),

    ending(158, Marker::the_end, {"You sound the alarm. Guards rush in and kill you.  THE END"}),

    choice(159,
           {"You agree. The guards wire you up with a tape recorder and put you in a cell.",
            "The prisoner asks what you want."},
           {{"'Uh, hi'", 162}, {"'Did you murder someone?'", 163}, {"'Your stupid'", 164}}),

    choice(160, {"Your in a hallway."},
           {{"Goto exit", 165}, {"Goto cell block", 166}, {"Goto control room", 167}}),

    choice(161, {"Your in a hallway."}, {{"Goto cafiteria", 121}, {"Goto exit", 168}}),

    choice(162, {"'Uh, hi.' The prisoner says his name is Biff."},
           {{"'What are you in for?'", 169}, {"'Did you murder someone?'", 163}}),

    pause(163,
          {"Your very blunt question tells the prisoner that guards planted you. A guard",
           "bursts in, fuming that now the truth can never be learned, and sends you",
           "back into your cell."},
          104),

    ending(164, Marker::the_end,
           {"The prisoner does not take the insult well. He kills you with a spoon.  THE END"}),

    choice(165, {"The exit has 2 guards."},
           {{"Rush in and fight", 170}, {"Sneak by", 171}, {"Run to exit", 172}}),

    ending(166, Marker::none, {"You walk into the cell block. Its guards see you and kill you."}),

    ending(167, Marker::the_end,
           {"The guards in the control room know you started the riot. They kill you.", "THE END"}),

    choice(168, {"Since the alarm six guards stand in a line across the exit."},
           {{"Rush in and fight", 173}, {"Leave", 161}}),

    choice(169,
           {"'Nothing, I'm innocent,' the prisoner says. Then a guard yells lights out.",
            "Night night."},
           {{"Talk more", 174}, {"Sleep", 175}}),

    ending(170, Marker::you_win,
           {"You knock one guard out, grab his gun, shoot the other, and march out the exit.",
            "Farewell, prison poop!  YOU WIN!!!!!"}),

    ending(171, Marker::the_end,
           {"You sneak into a room that seems deserted. Too late you realize it's the",
            "gun range.  THE END"}),

    ending(172, Marker::the_end,
           {"You make it as far as the door, where they shoot you dead.  THE END"}),

    ending(173, Marker::you_win,
           {"You mow down every guard with the machine gun and stroll out the exit.",
            "Freedom!!  YOU WIN!!!!!"}),

    ending(174, Marker::you_win,
           {"You talk for hours until, at last, the prisoner admits to killing a man. A",
            "guard rushes in, congratulates you on the fine confession, and sets you free.",
            "Hooray!!!  YOU WIN!!!!!"}),

    pause(175,
          {"While you sleep, your cellmate finds the recorder and brands you a rat. A guard",
           "scolds you for the ruined confession: back to your cell."},
          104),
});

// Naming the variable template instantiates TableRules, whose separate assertions each give their
// own message; the value itself is simply true. Numbers must be unique and lie from 101 to 175, so
// a table holds at most 75 records, and a screen 176 needs last_screen raised first. Reachability
// spreads from 101 until a pass marks nothing new. Dropping "Pull the alarm" from 136, for
// example, would strand 142 and what follows only from it, including the win at 173, and the build
// would stop. Loops are allowed: "Nothing" on 104 leads back to 104.
static_assert(table_rules_hold<episode1, first_screen>);

}  // namespace game
