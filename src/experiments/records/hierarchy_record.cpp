/*
 * Walks the scheduler's agents by index and turns those that are dominance queens into
 * semicolon-separated lines. The comment lines describe the columns in the order the record writes
 * them, so a column added, moved or dropped in one function needs the same change in the other.
 */
#include "experiments/records/hierarchy_record.h"

#include "colony/adults/dino_queen_agent.h"
#include "foundations/text_utils.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"

namespace volmi {

std::vector<std::string> hierarchyComments() {
    return {"/Format of the File:",
            "/One line per dominance queen at each saving, in the order of their indices:",
            "/TIME;INDEX;LAYING INTERVAL;OVARIAN STATE;FECONDATED;LINEAGE",
            "/INDEX is the queen's column in the files of the moving agents",
            "/LAYING INTERVAL is in cycles: the shorter it is, the higher the queen ranks",
            "/OVARIAN STATE is the inhibition strength divided by the laying interval, rounded",
            "/FECONDATED is 1 for the queen that lays eggs, 0 for a virgin queen",
            "/LINEAGE is the queen's own lineage number"};
}

std::string hierarchyRecord() {
    std::string record;
    // Like the other records, the queens that died during the saving cycle
    // are still there.
    for (int i = 1; i < The_Scheduler->movingAgentIndex; ++i) {
        const auto* queen = dynamic_cast<const DinoQueenAgent*>(The_Scheduler->agentWithIndex(i));
        if (!queen)
            continue;
        // A virgin queen of index 3 at cycle 1000, with interval 20, ovarian state 5 and lineage
        // 7, gives "1000;3;20;5;0;7".
        record += Si(globalTime) + ";" + Si(i) + ";" + Si(queen->layEggsInterval) + ";" +
                  Si(queen->ovarianState()) + ";" + (queen->isFecondated ? "1" : "0") + ";" +
                  Si(queen->lineage) + "\r\n";
    }
    return record;
}

} // namespace volmi
