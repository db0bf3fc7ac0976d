#pragma once
// TMovingAgent: a living agent that walks through the nest, follows or flees
// stimulus gradients, wanders, carries other agents, numbers itself for the
// displays and data files, and counts its work per task.
#include "colony/bio_agent.h"

#include <array>
#include <cstdint>

namespace volmi {

// Some of a place's eight neighbours, in the order found, held without an
// allocation.
class Neighbours {
public:
    void Insert(AgentsPlace* neighbour) { places_[count_++] = neighbour; }
    void DeleteAll() { count_ = 0; }
    int Count() const { return count_; }
    bool empty() const { return count_ == 0; }
    AgentsPlace* At(int i) const { return places_[static_cast<std::size_t>(i)]; }
    auto begin() const { return places_.begin(); }
    auto end() const { return places_.begin() + count_; }

private:
    std::array<AgentsPlace*, 8> places_{};
    int count_ = 0;
};

// The heading (0 up, then clockwise to 7) of a step of dx columns and dy
// rows, each from -1 to 1; 0 for no step.
int headingOfStep(int dx, int dy);

class TMovingAgent : public TBioAgent {
public:
    static constexpr int startCapacity = 15;
    // Cycles a moving agent waits after each step.
    static constexpr unsigned stepWait = 3;

    using TBioAgent::TBioAgent;
    // Destroys the carried agents, after taking them out of the scheduler.
    ~TMovingAgent() override;

    void init() override;
    int myIndex() const override { return agentIndex; }
    void readEnvironment() override;
    void display() override;
    void fileOut(std::ostream& out) override;
    bool fileIn(LineReader& in, bool setInPlace) override;

    virtual void displayMyIndex();
    virtual void primMoveTo(AgentsPlace* a_place, int& marker, int stop, int cont);

    // The places the agent may step to ahead, and in its other directions.
    virtual Neighbours autorizedNeighbours() = 0;
    virtual Neighbours extraAutorizedNeighbours() = 0;
    // The open neighbours compared when following, straight ahead first.
    virtual Neighbours extraSensingNeighbours() = 0;
    // Re-creates one carried agent of that class from the file; false when
    // the class is unknown or its record is damaged.
    virtual bool extractCarriedAgent(const std::string& className, LineReader& in,
                                     bool setInPlace) = 0;

    void initializeFrequencies() { taskFrequency.clear(); }
    void addFrequency(const TKey& aTask, int aNumber);
    void computeAngleTo(const TPlace* a_place);
    void primMoveRandomly(int& marker, int stop, int cont);
    // Follows the first (at most 10) names, each weighed by its coefficient.
    void primFleeFollow(int number, const StimulusName* symbols, const int* coeffs, int& marker, int stop,
                        int cont);
    bool canMoveOrMustStay(int number, const NameId* names, const int* coeffs);
    float noisyIntensityOf(NameId name, AgentsPlace* a_place);
    void primRemove(const StimulusName& a_Symbol, int& marker, int stop, int cont);
    void primRemoveOne(const StimulusName& a_Symbol, int& marker, int stop, int cont);
    void primReplace(const TKey& a_Symbol, int& marker, int stop, int cont);

    int angle = 0; // heading 0..7, 0 up then clockwise
    // In pick-up order; owned.
    TNewCollection<Agent> carriedAgents{startCapacity};
    int agentsCapacity = startCapacity;
    // Its number among the run's moving agents, 1 to
    // Scheduler::maxMovingAgentIndex; 0 for none.
    int agentIndex = 0;
    TStringDictionary taskFrequency{15};

private:
    float placeValue(AgentsPlace* a_place, int number, const NameId* names, const int* coeffs);
    void takeUp(Agent* agent);
};

} // namespace volmi
