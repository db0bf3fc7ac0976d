#pragma once
// QueenAgent: the adult that lays the colony's eggs. Every queen founds a new
// lineage, remembers her mother's, feels an urge to lay once she is old
// enough and fed, and lays on dry, dark places (or anywhere when she starves
// or is neglected).
#include "colony/adults/ant_agent.h"

#include <cstdint>
#include <string>

namespace volmi {

class QueenAgent : public AntAgent {
public:
    static constexpr float layUrge = 1000;
    static constexpr float noLayUrge = -1;
    // The food level a queen needs to feel the urge to lay.
    static constexpr float layingFoodLevel = 5.0f;

    // `number` is the lineage of the queen whose egg this queen grew from.
    explicit QueenAgent(int number) : AntAgent(number) {}

    void init() override;
    void initializeIdentity() override;
    const std::array<PictureHandle, 16>* walkingPictures() const override { return &HQueenBMP; }
    void initializeInternalStimuli() override;
    void runAgentPrimitive(const TPrimitive& prim, int& execMark, int stop, int cont) override;
    void fileOut(std::ostream& out) override;
    bool fileIn(LineReader& in, bool setInPlace) override;

    virtual void initializeLayEggsTime();
    virtual void primLayEggs(int& execMark, int stop, int cont);

    long layEggsTime = 0;     // age from which the next egg may be laid
    long layEggsInterval = 0; // cycles between two layings
    std::int8_t myMother = 0; // lineage of the mother; 0 when unknown

protected:
    // Also humidity and light, for the laying.
    void addNamesRead(std::vector<NameId>& names) const override;
    // Puts a new agent of that class on the queen's place and hands it to the
    // scheduler. Answers it, or null when the queen has no place or the class
    // is unknown (a trace line then names the class).
    Agent* layAgent(const std::string& aClass, int initNumber);
    // The next laying is possible `layEggsInterval` cycles from now.
    void postponeLaying() { layEggsTime = time + layEggsInterval; }

private:
    float layEggsIntensity() const;
};

} // namespace volmi
