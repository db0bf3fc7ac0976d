/*
 * Prints the warnings held in the_Species, each message passed through printable, so they must be
 * printed before another species is read.
 */
#include "batch/experiment/species_warnings.h"

#include "colony/species/species.h"
#include "foundations/text_utils.h"

namespace volmi::batch {

void printSpeciesWarnings(std::ostream& out, const std::filesystem::path& file) {
    for (const SpeciesWarning& warning : the_Species->warnings)
        out << "volmi-batch: warning: " << printable(warning.message(file.string())) << '\n';
}

} // namespace volmi::batch
