#pragma once
// The program's version, as --version, the manifest and runs.csv give it:
// the project's version, "+" and the first twelve hex digits of the source
// commit it was built from, ".modified" when tracked files differed from that
// commit ("0.1.0+3f2a9c81b0de.modified"), "+unknown" when the sources were
// not a git checkout. Written at every build by cmake/version_stamp.cmake.
namespace volmi::batch {
extern const char* const volmiVersion;
}
