// Whole series played in the window, through its buttons and its idle loop,
// each compared file by file with the same series made by volmi-batch from
// the same seed file and the same series seed: every way a run ends, the
// step to the next run, a predefined experiment named in the settings, a
// seed loaded again after its series has ended. The platform turns the event
// loop wherever the real one does (the waiting notice, message boxes), so a
// cycle begun inside another shows.
#include "experiments/manager/settings_rules.h"
#include "foundations/text_utils.h"
#include "kernel/scheduler.h"
#include "shell/simulation/control_ids.h"
#include "ui/support/modal_dialogs.h"
#include "ui/support/ui_world.h"

#include <QCheckBox>
#include <QProcess>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace volmi;
using namespace volmi::testing;
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t seriesSeed = 7; // the seed UiWorld gives the program

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The bundled default seed with the settings of a series of our own.
struct SeedSettings {
    std::string name;
    long duration = 1000;
    int repeat = 3;
    // Kinds 1 to 5 recorded at these frequencies; 0 for none.
    std::array<long, 6> frequencies{0, 500, 100, 50, 50, 500};
    // The queen's lifespan in cycles, when shorter than the bundled one's.
    long queenLifespan = 0;
};

std::string managerBlock(const SeedSettings& s, int type) {
    std::string block = "BEGIN MANAGER\r\nType of file = " + std::to_string(type) +
                        "\r\nSimulation Index = 1\r\n" + s.name + "\r\nA series\r\nno comment\r\n" +
                        std::to_string(s.duration) + "\r\n" + std::to_string(s.repeat) +
                        "\r\nBEGIN SAVEDATA\r\n";
    for (int kind = 1; kind <= 7; ++kind) {
        const long f = kind <= 5 ? s.frequencies[kind] : 0;
        block += "SAVE DATA\r\n" + std::to_string(kind) + "\r\n" + (f > 0 ? "1" : "0") + "\r\n" +
                 std::to_string(f) + "\r\n";
    }
    return block + "END SAVEDATA\r\nEND MANAGER";
}

// The default seed's text with `settings`, as a file of `type` (1 predefined, 2 seed).
std::string seedText(const SeedSettings& settings, int type = 2) {
    std::string text = contents(fs::path(VOLMI_DATA) / "exp" / "default" / "seed.exp");
    const std::size_t begin = text.find("BEGIN MANAGER");
    const std::size_t end = text.find("END MANAGER") + std::string("END MANAGER").size();
    text.replace(begin, end - begin, managerBlock(settings, type));
    if (settings.queenLifespan > 0) {
        const std::string lifespan = "Maturing Time == 12000000";
        text.replace(text.find(lifespan), lifespan.size(),
                     "Maturing Time == " + std::to_string(settings.queenLifespan));
    }
    return text;
}

// The files a run writes: simul001.exp, demograp.001, ...
bool isRunFile(const std::string& name) {
    static const std::regex runFile("simul[0-9]{3,}\\.exp|[a-zA-Z]+\\.[0-9]{3,}");
    return std::regex_match(name, runFile);
}

// The run files of a folder and the seed, each without its date line.
std::map<std::string, std::string> runFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // volmi-batch's folders of a run's tables (tables.NNN) are no run files.
        if (!entry.is_regular_file() || (!isRunFile(name) && name != "seed.exp"))
            continue;
        std::string text = contents(entry.path());
        static const std::regex dateLine("/Date: [0-9/]+\r\n");
        files[name] = std::regex_replace(text, dateLine, "/Date:\r\n");
    }
    return files;
}

// volmi-batch run on a copy of the program directory's species, nests and
// experiment; answers the experiment's folder there.
fs::path batchSeries(const fs::path& programDir, const fs::path& startFile,
                     const QStringList& options) {
    const fs::path dir = programDir.parent_path() / "batch";
    fs::remove_all(dir);
    for (const char* sub : {"species", "nests", "private", "exp"})
        fs::create_directories(dir / sub);
    fs::copy(programDir / "species", dir / "species", fs::copy_options::recursive);
    fs::copy(programDir / "nests", dir / "nests", fs::copy_options::recursive);
    const fs::path relative = fs::relative(startFile, programDir);
    write(dir / relative, contents(startFile));
    QProcess tool;
    QStringList args = {"--dir",  QString::fromStdString(dir.string()),
                        "run",    QString::fromStdString((dir / relative).string()),
                        "--seed", QString::number(seriesSeed),
                        "--quiet"};
    tool.start(VOLMI_BATCH_TOOL, args + options);
    [&] {
        QVERIFY(tool.waitForFinished(120000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    }();
    return dir / "exp";
}

// Every run file of the window's experiment equals the tool's.
void compareWithBatch(const fs::path& window, const fs::path& batch) {
    const auto shown = runFiles(window), made = runFiles(batch);
    QStringList names, madeNames;
    for (const auto& [name, text] : shown)
        names << QString::fromStdString(name);
    for (const auto& [name, text] : made)
        madeNames << QString::fromStdString(name);
    QCOMPARE(names, madeNames);
    for (const auto& [name, text] : shown)
        QVERIFY2(text == made.at(name), (window / name).string().c_str());
}

// The program begun on `startFile` (relative to its directory), written
// first with `text`.
std::unique_ptr<UiWorld> startOn(const fs::path& startFile, const std::string& text,
                                 ui::StartChoice::Kind kind = ui::StartChoice::loadExperiment,
                                 bool fresh = true) {
    ui::StartChoice choice;
    choice.kind = kind;
    choice.experimentFile = startFile;
    return std::make_unique<UiWorld>(
        choice,
        [&] {
            if (!text.empty())
                write(fs::current_path() / startFile, text);
        },
        fresh);
}

// Plays the series from Start until the program ends it.
void playToTheEnd(UiWorld& world) {
    world.click(id_Start);
    QTRY_VERIFY_WITH_TIMEOUT(world.platform.quitRequested, 120000);
    QCOMPARE(world.platform.quitTimes.size(), size_t(1));
    QVERIFY(!world.window().isSimulating() || world.platform.quitRequested);
}

// The run files of `folder` copied into `into`.
void keepRunFiles(const fs::path& folder, const fs::path& into) {
    fs::remove_all(into);
    fs::create_directories(into);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() &&
            (isRunFile(entry.path().filename().string()) || entry.path().filename() == "seed.exp"))
            fs::copy(entry.path(), into / entry.path().filename());
}

} // namespace

class SeriesTest : public QObject {
    Q_OBJECT
private slots:
    // Three runs of 1000 cycles, numbered 1, 2 and 3, then the end; the
    // seed loaded again afterwards and started writes the same runs again in
    // place of the old ones, after asking.
    void aFiniteSeriesAndTheSameSeedStartedAgain() {
        const fs::path seed = "exp/series/seed.exp";
        fs::path batch;
        {
            auto world = startOn(seed, seedText({"series"}));
            QVERIFY(world->started);
            playToTheEnd(*world);
            QCOMPARE(world->platform.notices,
                     std::vector<std::string>(2, GetStr(15))); // two steps to a next run
            QCOMPARE(The_Manager->currentExpIndex, 3);
            batch = batchSeries(world->dir, world->dir / seed, {});
            compareWithBatch(world->dir / "exp" / "series", batch / "series");
        }
        auto again = startOn(seed, "", ui::StartChoice::loadExperiment, false);
        again->platform.answers = {true};
        playToTheEnd(*again);
        QCOMPARE(again->platform.shown.front(), "ask: " + GetStr(20));
        compareWithBatch(again->dir / "exp" / "series", batch / "series");
    }

    // "Until queen's death" on a colony whose queen dies at cycle 1500, in
    // an endless loop stopped once three runs have ended: with "Increment
    // index" runs 1 to 3, without it run 1 made again each time.
    void untilTheQueensDeathInAnEndlessLoop_data() {
        QTest::addColumn<bool>("increment");
        QTest::newRow("increment index") << true;
        QTest::newRow("same index") << false;
    }
    void untilTheQueensDeathInAnEndlessLoop() {
        QFETCH(bool, increment);
        SeedSettings settings{"queen", -1, -1};
        settings.queenLifespan = 1500;
        const fs::path seed = "exp/queen/seed.exp";
        auto world = startOn(seed, seedText(settings));
        The_Manager->incrementExpIndex = increment;
        // Each step to a next run begins with the notice, while the files
        // still hold the run that ended: kept there, for each run.
        const fs::path folder = world->dir / "exp" / "queen";
        std::vector<long> endTimes;
        world->platform.onNotice = [&] {
            endTimes.push_back(globalTime);
            keepRunFiles(folder, world->dir / ("ended" + std::to_string(endTimes.size())));
            if (endTimes.size() == 3)
                world->click(id_Stop);
        };
        world->click(id_Start);
        QTRY_VERIFY_WITH_TIMEOUT(!world->window().isSimulating(), 120000);
        QTest::qWait(50); // a cycle that ran after the stop would show now
        QCOMPARE(endTimes, std::vector<long>(3, 1550)); // the first saving cycle without queen
        QVERIFY(!world->platform.quitRequested);
        QCOMPARE(The_Manager->currentExpIndex, increment ? 4 : 1);
        // The tool makes run 1 alone of a series that keeps its index.
        const fs::path batch =
            batchSeries(world->dir, world->dir / seed, {"--runs", increment ? "3" : "1"});
        if (increment) {
            compareWithBatch(world->dir / "ended3", batch / "queen");
            return;
        }
        for (const char* ended : {"ended1", "ended2", "ended3"})
            compareWithBatch(world->dir / ended, batch / "queen");
    }

    // A run saved in the middle and loaded again goes on to its end; the
    // runs after it begin from the seed, as the tool's do.
    void aSeriesGoesOnAfterASavedRunIsLoaded() {
        const fs::path seed = "exp/resumed/seed.exp";
        fs::path dir;
        {
            auto world = startOn(seed, seedText({"resumed"}));
            world->click(id_Start);
            QTRY_VERIFY_WITH_TIMEOUT(globalTime >= 500, 60000);
            world->click(id_Stop);
            world->click(id_Snapshot);
            dir = world->dir;
        }
        auto again =
            startOn("exp/resumed/simul001.exp", "", ui::StartChoice::loadExperiment, false);
        QVERIFY(again->started);
        playToTheEnd(*again);
        const fs::path batch = batchSeries(again->dir, again->dir / seed, {});
        auto shown = runFiles(dir / "exp" / "resumed");
        const auto made = runFiles(batch / "resumed");
        for (const auto& [name, text] : made)
            if (name.find("001") == std::string::npos)
                QVERIFY2(shown[name] == text, name.c_str());
        QCOMPARE(The_Manager->currentExpIndex, 3);
        // Run 1 went on from its snapshot: its records follow one another
        // once each, to its end.
        std::istringstream records(shown["demograp.001"]);
        long last = -1;
        for (std::string line; std::getline(records, line);) {
            if (line.empty() || line[0] == '/')
                continue;
            const long time = std::stol(line);
            QVERIFY2(time > last, line.c_str());
            last = time;
        }
        QCOMPARE(last, 1000L);
    }

    // Step makes one cycle, paused, and the records it writes are the
    // tool's of that cycle; a chosen speed makes that many cycles a frame.
    void stepAndSpeed() {
        const fs::path seed = "exp/stepped/seed.exp";
        auto world = startOn(seed, seedText({"stepped"}));
        for (int i = 1; i <= 100; ++i) {
            world->click(id_Step);
            QCOMPARE(globalTime, long(i));
        }
        QVERIFY(!world->window().isSimulating());
        const fs::path batch = batchSeries(world->dir, world->dir / seed, {"--runs", "1"});
        for (const char* file : {"demograp.001", "position.001", "currTask.001"}) {
            const auto recordAt100 = [file](const fs::path& folder) {
                const std::string text = contents(folder / file);
                const std::size_t at = text.find("\n100;");
                return at == std::string::npos ? std::string()
                                               : text.substr(at, text.find('\n', at + 1) - at);
            };
            const std::string made = recordAt100(batch / "stepped");
            QVERIFY2(!made.empty(), file);
            QCOMPARE(recordAt100(world->dir / "exp" / "stepped"), made);
        }
        world->window().speed().setStep(2); // 5 cycles a frame
        world->click(id_Start);
        world->app->idleAction();
        QCOMPARE(globalTime, 105L);
        world->window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&world->window()));
        QTest::keyClick(&world->window(), Qt::Key_Space);
        QVERIFY(!world->window().isSimulating());
        QTest::keyClick(&world->window(), Qt::Key_Space);
        QVERIFY(world->window().isSimulating());
        // Also with a button of the panel in focus, which Space would press.
        world->control(id_Stop)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!world->window().isSimulating());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(world->window().isSimulating());
    }

    // A predefined experiment named in the settings gets its seed there,
    // and its two runs are those the tool makes of it under that name.
    void aPredefinedExperimentNamedAndRunTwice() {
        SeedSettings settings{"trial", 1000, 2};
        const fs::path predefined = "private/trial.exp";
        auto world = startOn(predefined, seedText(settings, 1), ui::StartChoice::loadPredefined);
        QVERIFY(world->started);
        onNextDialog([](QWidget* dialog) {
            typeInto(dialog, "30", "named");
            clickButton(dialog, "10");
        });
        world->click(id_Settings);
        QVERIFY(fs::exists(world->dir / "exp" / "named" / "seed.exp"));
        playToTheEnd(*world);
        QVERIFY(world->platform.shown.empty());
        const fs::path batch =
            batchSeries(world->dir, world->dir / predefined, {"--name", "named"});
        compareWithBatch(world->dir / "exp" / "named", batch / "named");
    }
};

QTEST_MAIN(SeriesTest)
#include "series_test.moc"
