#pragma once
// A small finished run written by hand: a nest 5 places wide and 4 high, a
// queen (index 1) and a worker (index 2), their positions at cycles 50, 100
// and 150, their tasks and one demography record. Each file can be left out
// or given a line of its own at its end.
#include "foundations/temp_dir.h"

#include <fstream>
#include <string>

namespace volmi::test {

class ReplayFolder {
public:
    ReplayFolder() {
        write("simul001.exp", prolog + "Height = 4\nWidth = 5\nBEGIN NEST\n"
                                       "1 1 1 1 1 \n1 0 2 0 3 \n1 0 0 0 4 \n1 1 1 1 1 \nEND NEST\n"
                                       "________________________\n"
                                       "BEGIN CLASSES\nTiny\nAntClass = AntAgent\n"
                                       "QueenClass = QueenAgent\nEND CLASSES\n"
                                       "________________________\n"
                                       "BEGIN AGENTS\nClass QueenAgent\nAge 0\nIndex = 1\n"
                                       "Class AntAgent\nAge 0\nIndex = 2\nEND AGENTS\n");
        // Records at lines 10, 11 and 12.
        write("position.001",
              prolog + "/Format of the File:\n/Each moving agent (i.e. ant or queen) has an unique "
                       "index. \n/Its position (X,Y) is saved as an integer I = (Y-1) * 5 + X, "
                       "where 5 is the width of the nest\n/X and Y are retrieved by the "
                       "formulaes: X = I mod 5; Y = 1 + I div 5\n/The position is set to 0 when "
                       "the agent is dead\n/The format is then: TIME;POS AGENT 1;POS AGENT 2;\n"
                       "50;7;10\n100;8;0\n150;14;9\n");
        write("currTask.001", prolog + "/Format of the File:\n"
                                       "25;default;cureEgg\n50;eat;cureEgg\n75;eat;dead\n"
                                       "100;moveEgg;dead\n");
        write("demograp.001", prolog + "/Format of the File:\n/TIME;QUEENS;ANTS;COCOONS;LARVAE;"
                                       "EGGS\n100;1;1;0;2;3\n");
    }

    const std::filesystem::path& path() const { return dir_.path(); }

    void remove(const std::string& file) const { std::filesystem::remove(path() / file); }
    void append(const std::string& file, const std::string& line) const {
        std::ofstream(path() / file, std::ios::app | std::ios::binary) << line << "\n";
    }
    void write(const std::string& file, const std::string& text) const {
        std::ofstream(path() / file, std::ios::binary) << text;
    }

private:
    const std::string prolog = "/Experiment:tiny, A tiny run\n/Frequency: 50 cycles\n"
                               "/Date: 1/3/2027\n";
    TempDir dir_;
};

} // namespace volmi::test
