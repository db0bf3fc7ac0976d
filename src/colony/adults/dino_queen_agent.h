#pragma once
// DinoQueenAgent: a queen of a colony where several females compete for
// reproduction. Her ovarian state follows from her laying interval (shorter
// is higher); she signals it through her "aggress" stimulus. Queens that meet
// lengthen each other's intervals (passive mode) or fight (active mode: the
// winner shortens her interval, the loser's grows). Every 12000 cycles the
// mature queen with the shortest interval may be fecondated; only she lays
// eggs, the others lay food.
#include "colony/adults/queen_agent.h"

namespace volmi {

class DinoQueenAgent : public QueenAgent {
public:
    static constexpr long fecondationInterval = 12000;
    // A queen whose laying interval is this long or longer is never fecondated.
    static constexpr long fecondationLimit = 16000;
    // The food level of the food item a virgin queen lays.
    static constexpr int foodEggLevel = 8;
    // The strength of an active queen's signal: her place and its neighbours.
    static constexpr float activeSignal = 2.0f;
    // The most opponents of equal score kept for the random choice.
    static constexpr int maxCandidates = 30;

    // `a_number` is the lineage of the mother queen.
    explicit DinoQueenAgent(int a_number) : QueenAgent(a_number) {}

    void init() override;
    void initializeIdentity() override;
    void initializePersonalStimuli() override;
    void runAgentPrimitive(const TPrimitive& prim, int& execMark, int stop, int cont) override;
    // The base sensing, then the other queens' signals: in passive mode they
    // lengthen her laying interval; in active mode one opponent is chosen.
    void collectStimuli() override;
    // In active mode the chosen opponent's signal, rather than the strongest
    // "aggress" perceived, triggers her aggression, after every other stimulus.
    void triggerTasks() override;
    void primLayEggs(int& execMark, int stop, int cont) override;
    void fileOut(std::ostream& out) override;
    bool fileIn(LineReader& in, bool setInPlace) override;

    virtual int ovarianState() const;
    virtual void decrementLayEggsInterval(long a_number);
    virtual void primAggress(int& execMark, int stop, int cont);

    bool activeMode() const;
    float computeInhibitStimulus() const;

    bool isFecondated = false;
    long inhibitStrength = 0;
    long inhibitDecrement = 0;
    // The emitter of the "aggress" record chosen by the latest sensing in
    // active mode, or null. Only the emitter is kept, never the record, which
    // the registry frees as soon as the emitter moves, is picked up or dies;
    // the emitter is looked up among the scheduler's active agents before it
    // is touched, so it may already be destroyed here.
    Agent* selectedOpponent = nullptr;

    // What the latest sensing chose, which a restart takes up: whether it was
    // in active mode, and the chosen opponent's signal.
    struct Choice {
        bool choseOpponent;
        float opponentSignal;
    };
    Choice choice() const { return {choseOpponent_, opponentSignal_}; }
    void takeUpChoice(const Choice& c) {
        choseOpponent_ = c.choseOpponent;
        opponentSignal_ = c.opponentSignal;
    }

private:
    bool choseOpponent_ = false; // the latest sensing was in active mode
    float opponentSignal_ = 0;   // the strength of the selected opponent's signal

    void chooseOpponent(const TNewCollection<Stimulus>& signals);
    // The selected opponent when it is still a living queen on a place of the
    // running simulation; null otherwise.
    DinoQueenAgent* opponentStillThere() const;
};

// Runs of the "Fecondation" action since the latest fecondation.
extern long fecondationTime;

// The "Fecondation" action: once enough runs have passed and no queen is
// fecondated, the mature queen with the shortest laying interval is.
void fecondateQueen();

} // namespace volmi
