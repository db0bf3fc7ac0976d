#include "kernel/tasks/task.h"

#include "foundations/number_format.h"
#include "foundations/text_utils.h"
#include "foundations/trace.h"
#include "kernel/agent.h"
#include "kernel/tasks/stimulus.h"

#include <algorithm>
#include <climits>

namespace volmi {

namespace {

// Readers compare the lowered keyword, so the order of the lines read does
// not matter.
constexpr TaskNumberLine numberLines[] = {
    {"weight", &Task::weight, true},
    {"threshold", &Task::threshold, true},
    {"initialThreshold", &Task::initialThreshold, false},
    {"activityLevel", &Task::activityLevel, false},
    {"weightIncrement", &Task::weightIncrement, true},
    {"thresholdIncrement", &Task::thresholdIncrement, true},
    {"thresholdDecrement", &Task::thresholdDecrement, true},
    {"activityLevelDecrement", &Task::activityLevelDecrement, true},
    {"activationLevel", &Task::activationLevel, false},
};

// The lowered first word of the line without its surrounding blanks.
std::string keywordOf(const std::string& line) {
    return lowerCase(firstWord(trimBlanks(line)));
}

// A mark read from a file, rounded to the nearest whole number. Values beyond
// the range of a mark are held at its bounds instead of overflowing.
int markFrom(float value) {
    double bounded = std::clamp(static_cast<double>(value), static_cast<double>(INT_MIN),
                                static_cast<double>(INT_MAX));
    return static_cast<int>(roundHalfEven(bounded));
}

void setLevel(Task& task, const std::string& keyword, float value) {
    if (keyword == "execmark") {
        task.execMark = markFrom(value);
        return;
    }
    for (const TaskNumberLine& line : numberLines)
        if (keyword == lowerCase(line.keyword))
            task.*line.field = value;
}

TPrimitive parsePrimitive(const std::string& line) {
    TPrimitive primitive;
    primitive.fileIn(line);
    return primitive;
}

// After an "interrupt" line: the interrupt primitive, then every line up to
// and including the task's "end" line. Answers false when the file ended first.
bool readInterrupt(Task& task, LineReader& in) {
    std::string line;
    if (!in.readLine(line))
        return false;
    task.setInterrupt(parsePrimitive(line));
    while (in.readLine(line))
        if (keywordOf(line) == "end")
            return true;
    return false;
}

// The behaviour block after its "behavior" line, up to the line that closes
// it (consumed). Answers false when the file ended first.
bool readDefinition(Task& task, LineReader& in) {
    std::vector<TPrimitive> primitives;
    std::string line;
    bool closed = false;
    while (!closed && in.readLine(line)) {
        std::string keyword = keywordOf(line);
        if (keyword == "do" || keyword == "repeat")
            primitives.push_back(parsePrimitive(line));
        else
            closed = true;
    }
    task.setPrimitives(std::move(primitives));
    if (closed && keywordOf(line) == "interrupt")
        return readInterrupt(task, in);
    return closed;
}

} // namespace

namespace {

const std::shared_ptr<const TaskBehaviour>& noBehaviour() {
    static const auto none = std::make_shared<const TaskBehaviour>();
    return none;
}

} // namespace

Task::Task(const TKey& a_name, float a_weight, float a_threshold)
    : threshold(a_threshold), weight(a_weight), initialThreshold(a_threshold), name(a_name),
      behaviour_(noBehaviour()) {}

std::unique_ptr<Task> Task::copy() const {
    auto twin = std::make_unique<Task>(name, weight, threshold);
    twin->activityLevel = activityLevel;
    twin->weightIncrement = weightIncrement;
    twin->thresholdIncrement = thresholdIncrement;
    twin->thresholdDecrement = thresholdDecrement;
    twin->activityLevelDecrement = activityLevelDecrement;
    twin->activationLevel = activationLevel;
    twin->behaviour_ = behaviour_;
    twin->execMark = execMark;
    return twin;
}

void Task::setPrimitives(std::vector<TPrimitive> primitives) {
    behaviour_ = std::make_shared<const TaskBehaviour>(
        TaskBehaviour{std::move(primitives), behaviour_->interrupt});
}

void Task::setInterrupt(std::optional<TPrimitive> interrupt) {
    behaviour_ = std::make_shared<const TaskBehaviour>(
        TaskBehaviour{behaviour_->primitives, std::move(interrupt)});
}

void Task::activateOn(TKernelAgent& agent) {
    activityLevel = activationLevel;
    activationLevel = 0;
    threshold = initialThreshold;
    execMark = 0;
    continueOn(agent);
}

void Task::continueOn(TKernelAgent& agent) {
    // A mark read from a file may be negative; it runs nothing, like a mark
    // past the end.
    if (execMark >= 0 && execMark < primitiveCount())
        agent.runPrimitive(primitives()[static_cast<std::size_t>(execMark)], execMark);
    else
        agent.stopCurrentTask();
}

void Task::deActivateOn(TKernelAgent& agent) {
    if (const TPrimitive* primitive = interrupt())
        agent.runPrimitive(*primitive, execMark);
    execMark = 0;
    activityLevel = 0;
    activationLevel = 0;
}

std::set<std::string> Task::giveTrackableStimuli() const {
    debug("Recherche des stimuli dans la tache:" + name);
    std::set<std::string> names;
    for (const TPrimitive& primitive : primitives())
        if (primitive.name == TKey("follow") || primitive.name == TKey("carry"))
            for (int i = 0; i < primitive.numArgs; ++i)
                names.insert(primitive.args[i].str());
    for (const std::string& each : names)
        debug(each);
    return names;
}

std::span<const TaskNumberLine> taskNumberLines() {
    return numberLines;
}

void Task::fileOut(std::ostream& out, bool definition) const {
    putLine(out, "task " + name);
    for (const TaskNumberLine& line : numberLines)
        putLine(out, std::string("\t") + line.keyword + " " + fixed53(this->*line.field));
    putLine(out, "\texecMark " + Si(execMark));
    if (definition)
        fileOutDefinition(out);
    putLine(out, "end " + name);
}

void Task::fileOutDefinition(std::ostream& out) const {
    putLine(out, "\tbehavior");
    for (const TPrimitive& primitive : primitives())
        primitive.fileOut(out);
    if (const TPrimitive* primitive = interrupt()) {
        putLine(out, "\tinterrupt");
        primitive->fileOut(out);
    }
}

// Answers false when the file ended before the record's closing line.
bool Task::fileIn(LineReader& in) {
    std::string line;
    while (in.readLine(line)) {
        std::string trimmed = trimBlanks(line);
        std::string keyword = lowerCase(firstWord(trimmed));
        if (keyword == "behavior")
            return readDefinition(*this, in);
        if (keyword == "end")
            return true;
        setLevel(*this, keyword, rvalue(lastWord(trimmed)));
    }
    return false;
}

void Task::fileInDefinition(LineReader& in) {
    readDefinition(*this, in);
}

} // namespace volmi
