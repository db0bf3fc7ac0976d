#pragma once
// Control numbers of the desktop program's windows. The window rules and
// the widgets share them, so that a test can name a control by its number.
namespace volmi {

enum SimWindowControl : int {
    id_Ok2 = 10,
    id_Quit = 11,
    id_Help = 12,
    id_NestTitle = 50,
    id_AgentsTitle = 51,
    id_InfoNoDisplay = 52,
    id_InfoPaused = 53,
    id_MaskStart = 55,
    id_MaskStop = 56,
    id_FirstSimStatic = 104,
    id_LastSimStatic = 117,
    id_Start = 120,
    id_Stop = 121,
    id_Day = 122,
    id_Hour = 123,
    id_ShowTime = 124,
    id_Display = 125,
    id_Cycles = 126,
    id_Step = 127,
    id_Speed = 128,
    id_SpeedText = 129,
    id_Predefined = 201,
    id_Ants = 300,
    id_Queens = 301,
    id_Eggs = 302,
    id_Larvae = 303,
    id_Cocoons = 304,
    id_FirstCreStatic = 305,
    id_LastCreStatic = 309,
    id_Snapshot = 400,
    id_Settings = 401,
    id_ShowDemog = 410,
    id_ShowTasks = 411,
    id_ChangeFont = 412,
    id_Stimulus = 413,
    id_Message = 414,
    id_Demo = 415,
    id_Blank = 500,
    id_Obstacle = 501,
    id_Light = 502,
    id_Humidity = 503,
    id_FirstNestCreStatic = 504,
    id_LastNestCreStatic = 515,
    id_Food = 516
};

// Results of the placement dialog.
enum PlacementResult : int { id_Cancel = 2, id_Random = 401, id_Here = 402, id_Number = 403 };

// Controls of the display-settings dialog.
enum DisplaySettingsControl : int {
    id_ChooseFont = 100,
    id_ShowValue = 101,
    id_ShowColour = 102,
    id_StimSize = 103,
    id_Red = 104,
    id_Green = 105,
    id_Blue = 106,
    id_ShowIndex = 107,
    id_IndexSize = 108
};

// Help contexts of the windows.
enum HelpContext : int {
    help_Manual = 0,
    help_Simulation = 401,
    help_Launcher = 402,
    help_NestEditing = 403,
    help_AgentCreation = 404,
    help_BigDisplay = 405,
    help_Replay = 406
};

} // namespace volmi
