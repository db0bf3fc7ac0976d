// The program used as a researcher uses it, through its widgets: a new
// experiment on the bundled species and nest, the nest edited, a queen and
// ten workers placed, the settings confirmed, 2000 cycles run, the situation
// saved and read back the same. With VOLMI_SCREENSHOTS set to a folder, each
// step leaves a screenshot there.
#include "kernel/agent.h"
#include "kernel/scheduler.h"
#include "shell/control_ids.h"
#include "ui/demo_window.h"
#include "ui/modal_dialogs.h"
#include "ui/ui_world.h"

#include <QComboBox>

#include <fstream>

using namespace volmi;
using namespace volmi::testing;

namespace {

void screenshot(QWidget& widget, const char* name) {
    const QByteArray folder = qgetenv("VOLMI_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    QVERIFY(widget.grab().save(QString::fromUtf8(folder) + "/" + name + ".png"));
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

int count(const char* type) {
    int n = 0;
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            for (Agent* agent : The_Simulation->placeAt(x, y)->agents)
                n += agent->myType() == TKey(type);
    return n;
}

} // namespace

class WalkthroughTest : public QObject {
    Q_OBJECT
private slots:
    void aNewExperimentFromEditingToASavedSituation() {
        UiWorld world(UiWorld::newExperiment(true));
        QVERIFY(world.started);
        world.click(id_Obstacle);
        for (int y = 20; y <= 25; ++y)
            world.clickPlace(6, y);
        world.click(id_Light);
        world.clickPlace(4, 22);
        world.click(id_Food);
        world.clickPlace(8, 27);
        screenshot(world.window(), "1-nest-editing");

        world.platform.texts = {"walk"};
        world.click(id_Ok2);
        QVERIFY(std::filesystem::exists(world.dir / "nests" / "walk.nst"));
        world.click(id_Queens);
        world.clickPlace(15, 16);
        world.click(id_Ants);
        onNextDialog([](QWidget* dialog) {
            typeInto(dialog, "403", "10");
            clickButton(dialog, "402");
        });
        world.clickPlace(16, 16, Qt::RightButton);
        QCOMPARE(count("queen"), 1);
        QCOMPARE(count("ant"), 10);
        screenshot(world.window(), "2-agent-creation");

        onNextDialog([](QWidget* dialog) {
            typeInto(dialog, "30", "walk");
            clickButton(dialog, "10");
        });
        world.click(id_Ok2);
        const auto seed = world.dir / "exp" / "walk" / "seed.exp";
        QVERIFY(std::filesystem::exists(seed));
        QVERIFY(world.platform.shown.size() == 1); // the nest's name only

        auto* list = static_cast<QComboBox*>(world.control(id_Stimulus));
        list->setCurrentIndex(list->findText("light"));
        world.window().doShowStimulus("light");
        world.click(id_Start);
        QTRY_VERIFY_WITH_TIMEOUT(globalTime >= 2000, 60000);
        world.click(id_Stop);
        screenshot(world.window(), "3-simulation");

        world.click(id_Demo);
        QVERIFY(world.window().bigDisplay()->isVisible());
        QCOMPARE(int(The_Display.scale), 40);
        screenshot(*world.window().bigDisplay(), "4-big-display");
        world.window().bigDisplay()->close();
        QCOMPARE(int(The_Display.scale), 20);
        QVERIFY(world.window().isVisible());

        world.click(id_Snapshot);
        const auto saved = The_Manager->toSave[sv_fileOut].dataFile;
        QCOMPARE(saved.filename().string(), std::string("simul001.exp"));
        const std::string first = contents(saved);
        ui::StartChoice again;
        again.experimentFile = saved;
        const long savedTime = globalTime;
        globalTime = 0;
        QVERIFY(world.app->openExperiment(again));
        QCOMPARE(globalTime, savedTime);
        world.click(id_Snapshot);
        QCOMPARE(contents(saved), first);
    }
};

QTEST_MAIN(WalkthroughTest)
#include "walkthrough_test.moc"
