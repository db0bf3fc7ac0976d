#include "foundations/trace.h"
#include "kernel/stimulus.h"

#include <gtest/gtest.h>

// Every test program starts as the program does: a fresh trace in the
// working directory and the default stimulus.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    volmi::startTrace(".");
    volmi::initDefaultStimulus();
    return RUN_ALL_TESTS();
}
