#pragma once
// Control numbers of the launcher. OK (10), Quit (11), Help (12) and the
// Predefined button (201) are shared with the simulation window.
#include "shell/simulation/control_ids.h"

namespace volmi {

enum LaunchControl : int {
    id_HorizontalDivider = 98, // between the upper part and the lower panel
    id_Volmi = 99,             // the banner
    id_VerticalDivider = 100,  // between the left column and the right panel

    id_Load = 200,
    id_Create = 202,

    id_ExpTextTitle = 216,
    id_ExpText = 217,
    id_ExpList = 218,
    id_ExpListTitle = 219,
    id_ExpListBox = 220,

    id_LoadExpList = 222,
    id_LoadFileList = 223,
    id_LoadExpComment = 224,
    id_LoadFileComment = 225,
    id_LoadExpTitle = 226,
    id_LoadFileTitle = 227,
    id_LoadExpBox = 228,
    id_LoadExpCommentTitle = 229,
    id_LoadFileCommentTitle = 230,

    id_NestPreview = 250,
    id_SpeciesName = 251,
    id_WallLegend = 252,
    id_LightLegend = 253,
    id_HumidityLegend = 254,
    id_FoodLegend = 255,
    id_NestPreviewTitle = 256,
    id_SpeciesNameTitle = 257,
    id_WallLabel = 258,
    id_LightLabel = 259,
    id_HumidityLabel = 260,
    id_FoodLabel = 261,
    id_TimeDay = 263,
    id_TimeHour = 264,
    id_TimeCycle = 265,
    id_DemoQueen = 266,
    id_DemoAnt = 267,
    id_DemoCocoon = 268,
    id_DemoLarva = 269,
    id_DemoEgg = 270,

    id_NestList = 300,
    id_NestListTitle = 301,
    id_NestListBox = 302,
    id_NestEdit = 303,
    id_SpeciesList = 304,
    id_SpeciesListTitle = 305,
    id_SpeciesListBox = 306,
    id_Polygyny = 307
};

// What the launcher answers: one of the three modes, or Quit.
enum LaunchResult : int { launch_None = 1, launch_Quit = 2 };

} // namespace volmi
