/*
 * Checks how a task's levels move and where they stop, how a task is copied, and how it passes
 * through its text record. The helpers build on each other: learnedTask fills a task with values
 * unlike the defaults, recordOf writes it as text, and readRecord turns text back into a task
 * along with the line that follows. Levels are written with three decimals, so values meant for a
 * round trip must need no more than that. The definition, meaning primitives and interrupt, is an
 * optional part of the record and is tested both with and without it.
 */
#include "kernel/tasks/task.h"

#include "foundations/text_utils.h"
#include "kernel/tasks/stimulus.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

using namespace volmi;

namespace {

TPrimitive primitive(const std::string& line) {
    TPrimitive p;
    p.fileIn(line);
    return p;
}

// A task whose every field differs from the defaults.
std::unique_ptr<Task> learnedTask() {
    auto task = std::make_unique<Task>("egg", 0.5f, 2.0f);
    // The constructor has set both thresholds to 2.0. Making them differ exposes a copy or a
    // reader that mixes them up.
    task->initialThreshold = 1.5f;
    task->activityLevel = 12.25f;
    task->weightIncrement = 0.2f;
    task->thresholdIncrement = 0.75f;
    task->thresholdDecrement = -0.5f;
    task->activityLevelDecrement = 0.25f;
    task->activationLevel = 3.0f;
    task->execMark = 3;
    task->setPrimitives({primitive("do follow(egg -light)"), primitive("repeat carry(egg)")});
    task->setInterrupt(primitive("do putDown()"));
    return task;
}

std::string recordOf(const Task& task, bool definition) {
    std::ostringstream out;
    task.fileOut(out, definition);
    return out.str();
}

// Reads a record as the readers of both file kinds do: the "task" line names
// the task, and fileIn reads the rest into it.
struct ReadRecord {
    std::unique_ptr<Task> task;
    bool complete;
    std::string nextLine;
};

// Consumes the "task" line itself, since fileIn expects to start after it. A task passed in keeps
// its own name; a new one takes the last word of that line. The result of fileIn is stored before
// the task is moved out, and next() comes last, so nextLine is the first line that fileIn left
// unread.
ReadRecord readRecord(const std::string& text, std::unique_ptr<Task> into = nullptr) {
    std::istringstream stream(text);
    LineReader in(stream);
    std::string name = lastWord(in.next());
    if (!into) into = std::make_unique<Task>(name, 0.0f, 0.0f);
    bool complete = into->fileIn(in);
    return {std::move(into), complete, in.next()};
}

// Leaves out the primitives and the interrupt; tests that need them compare the written records as
// well.
void expectSameLevels(const Task& actual, const Task& expected) {
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_FLOAT_EQ(actual.weight, expected.weight);
    EXPECT_FLOAT_EQ(actual.threshold, expected.threshold);
    EXPECT_FLOAT_EQ(actual.initialThreshold, expected.initialThreshold);
    EXPECT_FLOAT_EQ(actual.activityLevel, expected.activityLevel);
    EXPECT_FLOAT_EQ(actual.weightIncrement, expected.weightIncrement);
    EXPECT_FLOAT_EQ(actual.thresholdIncrement, expected.thresholdIncrement);
    EXPECT_FLOAT_EQ(actual.thresholdDecrement, expected.thresholdDecrement);
    EXPECT_FLOAT_EQ(actual.activityLevelDecrement, expected.activityLevelDecrement);
    EXPECT_FLOAT_EQ(actual.activationLevel, expected.activationLevel);
    EXPECT_EQ(actual.execMark, expected.execMark);
}

} // namespace

// The last constructor argument sets both threshold and initialThreshold, here to 2.5.
TEST(Task, StartsWithTheGivenWeightAndThresholdAndDefaultSteps) {
    Task task("hungryAnt", 0.8f, 2.5f);
    EXPECT_EQ(task.name.str(), "hungryAnt");
    EXPECT_FLOAT_EQ(task.weight, 0.8f);
    EXPECT_FLOAT_EQ(task.threshold, 2.5f);
    EXPECT_FLOAT_EQ(task.initialThreshold, 2.5f);
    EXPECT_FLOAT_EQ(task.weightIncrement, 0.1f);
    EXPECT_FLOAT_EQ(task.thresholdIncrement, 1.0f);
    EXPECT_FLOAT_EQ(task.thresholdDecrement, 0.5f);
    EXPECT_FLOAT_EQ(task.activityLevelDecrement, 1.0f);
    EXPECT_EQ(task.activityLevel, 0.0f);
    EXPECT_EQ(task.activationLevel, 0.0f);
    EXPECT_EQ(task.execMark, 0);
    EXPECT_TRUE(task.primitives().empty());
    EXPECT_EQ(task.interrupt(), nullptr);
}

// Activation is weight times intensity: 0.5 * 4 gives 2, then 0.5 * 1 gives 0.5, where adding
// would give 2.5.
TEST(Task, ATriggerReplacesTheActivationInsteadOfAddingToIt) {
    Task task("egg", 0.5f, 0.0f);
    Stimulus strong("egg", 4.0f);
    task.triggerWithStimulus(strong);
    EXPECT_FLOAT_EQ(task.activationLevel, 2.0f);
    Stimulus weak("egg", 1.0f);
    task.triggerWithStimulus(weak);
    EXPECT_FLOAT_EQ(task.activationLevel, 0.5f);
}

// The stored intensity is 0, so a result of 2 * 3 = 6 proves that the procedure ran before the
// intensity was used.
TEST(Task, TriggerReadsAComputedIntensity) {
    Task task("hungryLarva", 2.0f, 0.0f);
    Stimulus computed("hungryLarva", 0.0f);
    computed.setComputeProcedure([](Stimulus& s) { s.setIntensity(3.0f); });
    task.triggerWithStimulus(computed);
    EXPECT_FLOAT_EQ(task.activationLevel, 6.0f);
}

TEST(Task, LevelsStopAtTheirBounds) {
    Task task("egg", 1.0f, 1.5f);

    task.activationLevel = 1.5f;
    EXPECT_FALSE(task.isActivable()) << "an activation equal to the threshold";
    task.activationLevel = 1.5001f;
    EXPECT_TRUE(task.isActivable());

    task.activityLevel = 0.0f;
    EXPECT_FALSE(task.isActive());
    task.activityLevel = 0.5f;
    EXPECT_TRUE(task.isActive());
    // The default step is 1.0, so 0.5 would fall to -0.5 and is held at 0.
    task.decrementActivityLevel();
    EXPECT_EQ(task.activityLevel, 0.0f) << "not -0.5";

    task.decrementThresholdBy(0.5f);
    EXPECT_FLOAT_EQ(task.threshold, 1.0f);
    // 1.0 - 2.0 would be negative, so the threshold stops at 0.
    task.decrementThresholdBy(2.0f);
    EXPECT_EQ(task.threshold, 0.0f);

    task.incrementThresholdBy(-3.0f);
    task.incrementWeightBy(-2.5f);
    EXPECT_FLOAT_EQ(task.threshold, -3.0f) << "increments have no bound";
    EXPECT_FLOAT_EQ(task.weight, -1.5f);
}

// The copy takes the current threshold, 3.2, as its initial one as well, instead of the original's
// 1.5. The other levels carry over unchanged, and later changes to the twin's primitives or
// interrupt must not reach the original.
TEST(Task, ACopyStartsFromTheThresholdReachedAndOwnsItsPrimitives) {
    std::unique_ptr<Task> original = learnedTask();
    original->threshold = 3.2f;
    std::unique_ptr<Task> twin = original->copy();

    std::unique_ptr<Task> expected = learnedTask();
    expected->threshold = 3.2f;
    expected->initialThreshold = 3.2f;
    expectSameLevels(*twin, *expected);
    EXPECT_EQ(recordOf(*twin, true), recordOf(*expected, true));

    twin->setPrimitives({primitive("do move()")});
    twin->setInterrupt(primitive("do eat(food)"));
    EXPECT_EQ(original->primitives()[0].name.str(), "follow");
    EXPECT_EQ(original->interrupt()->name.str(), "putDown");
    EXPECT_EQ(twin->primitives()[0].name.str(), "move");
    EXPECT_EQ(twin->interrupt()->name.str(), "eat");

    Task bare("default", 1.0f, 0.0f);
    EXPECT_EQ(bare.copy()->interrupt(), nullptr);
}

// Lines end in "\r\n" and the mark is written as an integer. The definition goes between execMark
// and the end line, so a record without it is otherwise the same.
TEST(TaskRecord, IsWrittenInTheRecordForm) {
    std::unique_ptr<Task> task = learnedTask();
    EXPECT_EQ(recordOf(*task, false), "task egg\r\n"
                                     "\tweight 0.500\r\n"
                                     "\tthreshold 2.000\r\n"
                                     "\tinitialThreshold 1.500\r\n"
                                     "\tactivityLevel 12.250\r\n"
                                     "\tweightIncrement 0.200\r\n"
                                     "\tthresholdIncrement 0.750\r\n"
                                     "\tthresholdDecrement -0.500\r\n"
                                     "\tactivityLevelDecrement 0.250\r\n"
                                     "\tactivationLevel 3.000\r\n"
                                     "\texecMark 3\r\n"
                                     "end egg\r\n");
    std::string withDefinition = recordOf(*task, true);
    EXPECT_NE(withDefinition.find("\texecMark 3\r\n"
                                  "\tbehavior\r\n"
                                  "\t\tdo follow(egg -light)\r\n"
                                  "\t\trepeat carry(egg)\r\n"
                                  "\tinterrupt\r\n"
                                  "\t\tdo putDown()\r\n"
                                  "end egg\r\n"),
              std::string::npos)
        << withDefinition;
}

TEST(TaskRecord, IsReadBackWithOrWithoutItsDefinition) {
    std::unique_ptr<Task> written = learnedTask();
    for (bool definition : {true, false}) {
        SCOPED_TRACE(definition ? "with definition" : "without definition");
        // The extra line shows where reading stops. Without a definition the new task keeps its
        // empty primitive list and null interrupt.
        ReadRecord read = readRecord(recordOf(*written, definition) + "ENDTASKS\r\n");
        EXPECT_TRUE(read.complete);
        EXPECT_EQ(read.nextLine, "ENDTASKS") << "the end line is consumed, nothing after it";
        expectSameLevels(*read.task, *written);
        EXPECT_EQ(read.task->primitiveCount(), definition ? 2 : 0);
        EXPECT_EQ(read.task->interrupt() != nullptr, definition);
        EXPECT_EQ(recordOf(*read.task, definition), recordOf(*written, definition));
    }
}

// A record without a "behavior" line updates levels only, so it can be read into a task that
// already has its definition: the weight goes from 0.5 to 0.9 and both primitives stay.
TEST(TaskRecord, EndWithoutBehaviorLeavesThePrimitivesUntouched) {
    std::string situationRecord = "task egg\r\n\tweight 0.900\r\n\texecMark 1\r\nend egg\r\n";
    ReadRecord read = readRecord(situationRecord, learnedTask());
    EXPECT_TRUE(read.complete);
    EXPECT_FLOAT_EQ(read.task->weight, 0.9f);
    EXPECT_EQ(read.task->execMark, 1);
    ASSERT_EQ(read.task->primitiveCount(), 2);
    EXPECT_EQ(read.task->primitives()[0].name.str(), "follow");
    EXPECT_EQ(read.task->primitives()[1].name.str(), "carry");
    ASSERT_NE(read.task->interrupt(), nullptr);
    EXPECT_EQ(read.task->interrupt()->name.str(), "putDown");
}

// "endurance" begins with "end" but must not close the record, and the comment line containing
// "task" is passed over. The number may follow "=" as well as a blank, and a bare "\n" ends a line
// as "\r\n" does.
TEST(TaskRecord, ReadsKeywordsInAnyCaseAndOrderAndSkipsOthers) {
    ReadRecord read = readRecord("task egg\n"
                                 "  EXECMARK 2.5\n"
                                 "\tcomment about this task\n"
                                 "\tWeight=0.75\n"
                                 "\tactivityleveldecrement 0.5 \n"
                                 "\tthreshold abc\n"
                                 "\tendurance 4\n"
                                 "end egg\n"
                                 "task food\n");
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.task->execMark, 2) << "rounded half to even";
    EXPECT_FLOAT_EQ(read.task->weight, 0.75f);
    EXPECT_FLOAT_EQ(read.task->activityLevelDecrement, 0.5f) << "trailing blanks are trimmed";
    EXPECT_EQ(read.task->threshold, 0.0f) << "unreadable numbers read as 0";
    EXPECT_FLOAT_EQ(read.task->thresholdIncrement, 1.0f) << "missing lines keep the field";
    EXPECT_EQ(read.nextLine, "task food");
}

// Halves go to the even neighbour, so 3.5 gives 4 just as 2.5 gives 2. Values beyond the range of
// int are clamped.
TEST(TaskRecord, MarksFarOutOfRangeAreHeldAtTheBounds) {
    EXPECT_EQ(readRecord("task a\n\texecMark 3.5\nend a\n").task->execMark, 4);
    EXPECT_EQ(readRecord("task a\n\texecMark 1E30\nend a\n").task->execMark, INT_MAX);
    EXPECT_EQ(readRecord("task a\n\texecMark -1E30\nend a\n").task->execMark, INT_MIN);
}

TEST(TaskRecord, ACutRecordIsReadToTheEndAndReportedIncomplete) {
    std::string record = recordOf(*learnedTask(), true);
    // Every cut after a line end before the last one, and one inside a line.
    std::vector<std::size_t> cuts = {record.find("carry")};
    // The whole record would be complete, so the loop stops at the final '\n', where end + 1
    // equals the size. The record must end in '\n': otherwise find would return npos, and npos + 1
    // wraps to 0 and passes the test.
    for (std::size_t end = record.find('\n'); end + 1 < record.size();
         end = record.find('\n', end + 1))
        cuts.push_back(end + 1);
    for (std::size_t cut : cuts) {
        SCOPED_TRACE(record.substr(0, cut));
        EXPECT_FALSE(readRecord(record.substr(0, cut)).complete);
    }
}

// Reading starts after the "behavior" line and drops the old follow and carry. Only the first
// primitive under "interrupt" is kept, so "kill" is ignored. The end line counts in any case, with
// any indentation and whatever name follows it.
TEST(TaskDefinition, ReplacesPrimitivesAndReadsTheInterruptUpToTheEnd) {
    std::unique_ptr<Task> task = learnedTask();
    std::istringstream stream("\t\tdo move()\n"
                              "\t\tREPEAT cure()\n"
                              "\tinterrupt\n"
                              "\t\tdo eat(food)\n"
                              "\t\tdo kill(egg)\n"
                              "  END whatever\n"
                              "task next\n");
    LineReader in(stream);
    task->fileInDefinition(in);
    ASSERT_EQ(task->primitiveCount(), 2);
    EXPECT_EQ(task->primitives()[0].name.str(), "move");
    EXPECT_EQ(task->primitives()[1].name.str(), "cure");
    EXPECT_FALSE(task->primitives()[1].iterFlag) << "\"repeat\" is looked for case-sensitively";
    ASSERT_NE(task->interrupt(), nullptr);
    EXPECT_EQ(task->interrupt()->name.str(), "eat");
    EXPECT_EQ(in.next(), "task next");
}

// The end line is consumed although no interrupt came before it, so the next read gives the line
// after it.
TEST(TaskDefinition, StopsAtTheFirstLineThatIsNoPrimitive) {
    Task task("egg", 1.0f, 0.0f);
    std::istringstream stream("\t\tdo move()\nend egg\n\t\tdo eat(food)\n");
    LineReader in(stream);
    task.fileInDefinition(in);
    EXPECT_EQ(task.primitiveCount(), 1);
    EXPECT_EQ(task.interrupt(), nullptr);
    EXPECT_EQ(in.next(), "\t\tdo eat(food)");
}

// Names match case-sensitively, so "Follow" adds nothing, and neither does "eat". Inhibiting
// arguments count without their sign, "egg" appears once though two primitives name it, and the
// long name is cut to 30 characters.
TEST(Task, TracksTheArgumentsOfFollowAndCarryOnly) {
    Task task("egg", 1.0f, 0.0f);
    task.setPrimitives({primitive("do follow(food -light)"), primitive("repeat carry(egg)"),
                        primitive("do eat(sugar)"), primitive("do Follow(water)"),
                        primitive("do follow(egg abcdefghijklmnopqrstuvwxyz0123456789)")});
    EXPECT_EQ(task.giveTrackableStimuli(),
              (std::set<std::string>{"abcdefghijklmnopqrstuvwxyz0123", "egg", "food", "light"}));
}
