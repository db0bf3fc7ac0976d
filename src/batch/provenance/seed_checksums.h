#pragma once
// The checksums of an experiment's seed as written: of the seed file, of its
// species block and of its nest section, each the FNV-1a checksum (64 bits,
// 16 hexadecimal digits, as the data files' in the manifest) of the file's
// bytes, line ends and all:
// - seed: every line but the comment lines ("/Experiment:", "/Date:", ...),
//   as for the data files, so that a copied experiment and a point of a
//   sweep at the seed's own values give the seed's checksum;
// - species: the lines from "BEGIN CLASSES" to "END SPECIES TASKS", both
//   held, which are a species file as the program writes one (the bundled
//   species files are so: a seed made from one gives that file's checksum);
// - nest: the lines from "Height =" to "END NEST", both held, which are a
//   nest file without its comment lines and the blank line after the size.
// A part the seed does not hold has an empty checksum.
#include <filesystem>
#include <optional>
#include <string>

namespace volmi::batch {

struct SeedChecksums {
    std::string seed, species, nest;
};

// The checksums of a seed file's text.
SeedChecksums seedChecksumsOf(const std::string& text);

// The checksums of the seed file `file`; none when it cannot be read.
std::optional<SeedChecksums> seedChecksums(const std::filesystem::path& file);

} // namespace volmi::batch
