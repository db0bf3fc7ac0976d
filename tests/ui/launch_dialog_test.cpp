// The launcher driven through its widgets, on program directories made from
// the bundled data for each test.
#include "ui/launch/launch_dialog.h"

#include "colony/species/species.h"
#include "experiments/manager/platform.h"
#include "experiments/situation/situation_state.h"
#include "foundations/temp_dir.h"
#include "kernel/simulation.h"
#include "shell/simulation/app_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace volmi;
namespace fs = std::filesystem;

namespace {

// Keeps what the launcher asks of the platform.
class RecordingPlatform : public Platform {
public:
    // Caption and message are joined into one entry, so a test can search both at once.
    void showError(const std::string& caption, const std::string& message) override {
        errors.push_back(caption + ": " + message);
    }
    void help(int context) override { helpContexts.push_back(context); }

    // The platform object lives as long as the test object, and neither init nor cleanup empties
    // these lists. Entries therefore add up over the tests, and a test that expects an exact
    // content depends on what ran before it.
    std::vector<std::string> errors;
    std::vector<int> helpContexts;
};

// Tests only read from here; whatever they change is a copy in the temporary directory.
const fs::path data = VOLMI_DATA;

} // namespace

// Each test gets a new directory from init, adds files with copy or write, opens the launcher on
// it and works the controls by number. The results are read from the widgets, the dialog's result
// code, the recording platform and the global creation flags.
class LaunchDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TempDir> dir_;
    RecordingPlatform platform_;
    // Declared last and so destroyed first, while the platform and the directory it was opened on
    // still exist.
    std::unique_ptr<ui::TLaunchDialog> dialog_;

    const fs::path& dir() const { return dir_->path(); }
    // Both names are relative, `from` to the bundled data and `to` to the test's directory.
    // Overwriting is allowed because one test replaces a nest file that init has already put
    // there.
    void copy(const std::string& from, const std::string& to) {
        fs::create_directories((dir() / to).parent_path());
        fs::copy_file(data / from, dir() / to, fs::copy_options::overwrite_existing);
    }
    void write(const std::string& name, const std::string& contents) {
        fs::create_directories((dir() / name).parent_path());
        test::writeFile(dir() / name, contents);
    }
    // A second call destroys the earlier dialog, so references returned before it must not be used
    // afterwards.
    ui::TLaunchDialog& open() {
        dialog_ = std::make_unique<ui::TLaunchDialog>(dir());
        dialog_->show();
        return *dialog_;
    }
    // The object name of a control is its number in decimal. A control that is absent or not of
    // type W ends the whole program, so callers need no null check.
    template <class W = QWidget> W* control(int id) const {
        W* widget = dialog_->findChild<W*>(QString::number(id));
        if (!widget)
            qFatal("no control %d", id);
        return widget;
    }
    // QAbstractButton covers both the push buttons and the checkable tool buttons of the modes.
    void press(int button) { QTest::mouseClick(control<QAbstractButton>(button), Qt::LeftButton); }
    void choose(int listId, const QString& entry) {
        auto* list = control<QComboBox>(listId);
        const int index = list->findText(entry);
        // On failure this returns from choose only. The test is marked as failed, but the calling
        // function carries on.
        QVERIFY2(index >= 0, qPrintable(entry));
        list->setCurrentIndex(index);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by
        // hand. It also goes out when the entry was already current, which choosing the same nest
        // twice relies on.
        emit list->activated(index);
    }
    // Shown, and inside the part of the window that is uncovered.
    bool seen(int id) const {
        QWidget* widget = control(id);
        const QRect area(widget->mapTo(dialog_.get(), QPoint(0, 0)), widget->size());
        // Panels are uncovered by resizing the window, so a widget can count as visible and yet
        // lie beyond the edge. The whole widget must fit: one that is cut off is not seen.
        return widget->isVisibleTo(dialog_.get()) && dialog_->rect().contains(area);
    }
    // A control that is not a line edit must be a plain text edit, otherwise control() ends the
    // program.
    QString text(int id) const {
        if (auto* line = qobject_cast<QLineEdit*>(control(id)))
            return line->text();
        return control<QPlainTextEdit>(id)->toPlainText();
    }
    // Stops at the first control that differs. As in choose, the caller still goes on after a
    // failure.
    void expectSeen(const std::vector<int>& seenIds, const std::vector<int>& unseenIds) {
        for (int id : seenIds)
            QVERIFY2(seen(id), qPrintable(QString("control %1 is not seen").arg(id)));
        for (int id : unseenIds)
            QVERIFY2(!seen(id), qPrintable(QString("control %1 is seen").arg(id)));
    }

private slots:
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        for (const char* name : {"species/default.spc", "species/dominance.spc", "nests/small.nst",
                                 "nests/default.nst", "private/founding.exp", "private/mature.exp",
                                 "exp/default/seed.exp"})
            copy(name, name);
        // The launcher reports through this global pointer, which must be withdrawn before the
        // test object goes away; cleanup does that.
        setPlatform(&platform_);
    }
    void cleanup() {
        // The dialog goes first, while its platform and directory are still there, and the
        // directory goes last. The simulation and the two flags are global, so an experiment
        // started by one test would otherwise be carried into the next.
        dialog_.reset();
        setPlatform(nullptr);
        destroySimulation();
        creation = nestCreation = false;
        dir_.reset();
    }

    void everyControlCarriesItsNumber() {
        open();
        // Written as plain numbers, so that a changed id constant shows up here instead of
        // changing both sides together.
        for (int id :
             {98,  99,  100, 200, 201, 202, 10,  11,  12,  216, 217, 218, 219, 220, 222, 223, 224,
              225, 226, 227, 228, 229, 230, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260,
              261, 263, 264, 265, 266, 267, 268, 269, 270, 300, 301, 302, 303, 304, 305, 306, 307})
            QVERIFY2(dialog_->findChild<QWidget*>(QString::number(id)),
                     qPrintable(QString::number(id)));
        QCOMPARE(dialog_->windowTitle(), QString("Launcher"));
    }

    void onlyTheLeftColumnShowsAtFirst() {
        open();
        expectSeen({99, 200, 201, 202, 11, 12}, {10, 218, 222, 300, 304, 250, 263, 266});
    }

    void eachModeUncoversItsPanels() {
        auto& dialog = open();
        // A copy of the size, since the dialog is resized below. Load and Predefined add a panel
        // at the side and change only the width; Create adds one below and changes only the
        // height.
        const QSize first = dialog.size();
        press(id_Load);
        expectSeen({id_LoadExpList},
                   {id_Ok2, id_LoadFileList, id_ExpList, id_NestList, id_WallLegend, id_TimeDay});
        QVERIFY(dialog.width() > first.width());
        QCOMPARE(dialog.height(), first.height());
        press(id_Predefined);
        expectSeen({id_ExpList}, {id_Ok2, id_ExpText, id_LoadExpList, id_NestList});
        press(id_Create);
        expectSeen({id_SpeciesList, id_NestList, id_WallLegend, id_FoodLegend},
                   {id_Ok2, id_ExpList, id_Polygyny, id_NestEdit, id_NestPreview});
        QCOMPARE(dialog.width(), first.width());
        QVERIFY(dialog.height() > first.height());
        // The mode buttons exclude each other: pressing one releases the one before.
        QVERIFY(control<QToolButton>(id_Create)->isChecked());
        QVERIFY(!control<QToolButton>(id_Load)->isChecked());
    }

    void aPreviewUncoversTheLowerPanelWithoutTheCreateLists() {
        auto& dialog = open();
        press(id_Predefined);
        choose(id_ExpList, "mature.exp");
        expectSeen({id_Ok2, id_ExpText, id_NestPreview, id_SpeciesName, id_TimeCycle, id_DemoAnt,
                    id_WallLegend},
                   {id_SpeciesList, id_NestList});
        QCOMPARE(text(id_ExpText),
                 QString("A queen, 40 workers and brood of every stage; 100 simulated days"));
        // This agrees with the 40 workers named in the experiment's comment above.
        QCOMPARE(text(id_DemoAnt), QString("40"));
        QCOMPARE(text(id_SpeciesName), QString("Default ant"));
        const QSize both = dialog.size();
        press(id_Load);
        // Going back to Load drops the preview below but keeps the side panel, so the height
        // shrinks and the width stays.
        QCOMPARE(dialog.width(), both.width());
        QVERIFY(dialog.height() < both.height());
    }

    void okWaitsForBothASpeciesAndANest() {
        open();
        press(id_Create);
        // The nest comes first here, to show that it brings up its own option but not OK. The
        // species then adds the polygyny control and OK, which also takes the focus.
        choose(id_NestList, "small.nst");
        QVERIFY(!seen(id_Ok2));
        QVERIFY(seen(id_NestEdit));
        choose(id_SpeciesList, "default.spc");
        QVERIFY(seen(id_Ok2));
        QVERIFY(seen(id_Polygyny));
        QCOMPARE(dialog_->focusWidget(), control(id_Ok2));
        QCOMPARE(dialog_->speciesFileName(), dir() / "species" / "default.spc");
        QCOMPARE(dialog_->nestFileName(), dir() / "nests" / "small.nst");
    }

    void theSameNestAgainDoesNothing() {
        open();
        press(id_Create);
        choose(id_SpeciesList, "default.spc");
        choose(id_NestList, "small.nst");
        const QImage before = control(id_NestPreview)->grab().toImage();
        // The file now holds another nest under the same name. If the second choice read it again,
        // the picture would change, so an equal picture shows that the choice was ignored.
        copy("nests/default.nst", "nests/small.nst");
        choose(id_NestList, "small.nst");
        QCOMPARE(control(id_NestPreview)->grab().toImage(), before);

        // Back from another mode, the same choices count again.
        press(id_Predefined);
        press(id_Create);
        // Changing the mode forgets both choices, although the files are the same. The nest is
        // then read anew, and the picture differs because of the replaced file.
        QVERIFY(!seen(id_Ok2));
        choose(id_NestList, "small.nst");
        choose(id_SpeciesList, "default.spc");
        QVERIFY(seen(id_Ok2));
        QVERIFY(control(id_NestPreview)->grab().toImage() != before);
    }

    void aDirectoryWithoutSituationFilesGivesAnEmptyList() {
        // Created before the launcher opens, so that the directory can be offered in its list.
        fs::create_directories(dir() / "exp" / "empty");
        open();
        press(id_Load);
        choose(id_LoadExpList, "empty");
        QVERIFY(seen(id_LoadFileList));
        QCOMPARE(control<QComboBox>(id_LoadFileList)->count(), 0);
        QVERIFY(!seen(id_Ok2));
        QVERIFY(!seen(id_NestPreview));
    }

    void aDirectoryWithoutSeedShowsTheLastComment() {
        // The only file in this directory is not called seed.exp, so there is no seed to take a
        // comment from.
        copy("private/mature.exp", "exp/noseed/simul001.exp");
        open();
        press(id_Predefined);
        // Leaves the comment of founding.exp behind. It must still be shown after the directory is
        // chosen, while the ant count already comes from simul001.exp, a copy of mature.exp.
        choose(id_ExpList, "founding.exp");
        press(id_Load);
        choose(id_LoadExpList, "noseed");
        QCOMPARE(text(id_LoadExpComment),
                 QString("A queen alone with food supplied; 100 simulated days"));
        QCOMPARE(text(id_DemoAnt), QString("40")); // the file itself is previewed
    }

    void anotherDirectoryPreviewsItsFirstFileAtOnce() {
        copy("private/founding.exp", "exp/other/seed.exp");
        open();
        press(id_Load);
        choose(id_LoadExpList, "default");
        QCOMPARE(text(id_DemoAnt), QString("40"));
        // Choosing the directory is enough: its first file becomes current and is previewed
        // without touching the file list. The count falls from 40 to 0 because founding.exp has a
        // queen alone.
        choose(id_LoadExpList, "other");
        QCOMPARE(control<QComboBox>(id_LoadFileList)->currentText(), QString("seed.exp"));
        QCOMPARE(text(id_DemoAnt), QString("0"));
        QVERIFY(seen(id_Ok2));
        QVERIFY(seen(id_NestPreview));
        QCOMPARE(dialog_->expFileName(), dir() / "exp" / "other" / "seed.exp");
    }

    void anAllEmptyNestIsPreviewedWhite() {
        // Builds a nest file of 30 rows with 30 zero cells each, between the size header and the
        // end marker, with CRLF line ends.
        std::string nest = "Height = 30\r\nWidth = 30\r\nBEGIN NEST\r\n";
        for (int row = 0; row < 30; ++row) {
            for (int x = 0; x < 30; ++x)
                nest += "0 ";
            nest += "\r\n";
        }
        write("nests/empty.nst", nest + "END NEST\r\n");
        open();
        press(id_Create);
        choose(id_NestList, "empty.nst");
        QWidget* area = control(id_NestPreview);
        const QImage picture = area->grab().toImage();
        // The picture is 150 by 150 pixels and centred in its area: in an area 200 wide it would
        // start at x = 25.
        const QPoint corner((area->width() - 150) / 2, (area->height() - 150) / 2);
        int white = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 150; ++x)
                white += picture.pixelColor(corner + QPoint(x, y)) == QColor(Qt::white);
        QCOMPARE(white, 150 * 150);
        // The pixel diagonally outside the corner must not be white; otherwise a blank area would
        // pass as a white picture.
        QVERIFY(picture.pixelColor(corner - QPoint(1, 1)) != QColor(Qt::white));
    }

    void aSpeciesNameOfFourCharactersCannotBeChosen() {
        // The name is nothing but the extension, four characters long. It is offered in the list,
        // but choosing it must leave the launcher without a species, so OK stays hidden even with
        // a nest chosen.
        copy("species/default.spc", "species/.spc");
        open();
        press(id_Create);
        choose(id_NestList, "small.nst");
        choose(id_SpeciesList, ".spc");
        QVERIFY(!seen(id_Ok2));
        QVERIFY(!seen(id_Polygyny));
        QVERIFY(dialog_->speciesFileName().empty());
    }

    void quitEndsWithTwo() {
        auto& dialog = open();
        press(id_Quit);
        QCOMPARE(dialog.result(), 2);
        QVERIFY(!dialog.isVisible());
        // This replaces the first dialog, so `dialog` is no longer valid and the rest goes through
        // dialog_.
        open();
        QTest::keyClick(dialog_.get(), Qt::Key_Escape);
        QCOMPARE(dialog_->result(), 2);
    }

    void helpOpensTheLaunchersPage() {
        open();
        press(id_Help);
        QCOMPARE(platform_.helpContexts, std::vector<int>{help_Launcher});
    }

    void okStartsTheExperimentAndEndsWithItsMode() {
        auto& dialog = open();
        press(id_Create);
        choose(id_SpeciesList, "default.spc");
        choose(id_NestList, "small.nst");
        control<QCheckBox>(id_NestEdit)->setChecked(true);
        press(id_Ok2);
        QVERIFY(platform_.errors.empty());
        // The result is the number of the mode button, which tells the caller how the experiment
        // was started. The ticked nest edit box shows up separately, in nestCreation.
        QCOMPARE(dialog.result(), int(id_Create));
        QVERIFY(creation);
        QVERIFY(nestCreation);
    }

    void aFailingLoadSaysWhyAndTheLauncherStaysOpen() {
        std::string damaged = test::readFile(data / "private" / "founding.exp");
        // Cuts the file 40 characters after the start of the marker. The part before the manager
        // section stays whole, so the file can still be chosen, and the load fails only when OK is
        // pressed.
        damaged.resize(damaged.find("BEGIN MANAGER") + 40);
        write("private/damaged.exp", damaged);
        auto& dialog = open();
        press(id_Predefined);
        choose(id_ExpList, "damaged.exp");
        press(id_Ok2);
        QCOMPARE(platform_.errors.size(), std::size_t(1));
        const QString error = QString::fromStdString(platform_.errors[0]);
        // The message has to name the file and a line in it, not just that loading failed.
        QVERIFY2(error.contains("damaged.exp, line"), qPrintable(error));
        QVERIFY(dialog.isVisible());
        // 0 is the result of a dialog that has not ended.
        QCOMPARE(dialog.result(), 0);

        // After the failure the same dialog must still be able to start another experiment. The
        // creation flag stays off, because this one is loaded and not created.
        choose(id_ExpList, "founding.exp");
        press(id_Ok2);
        QCOMPARE(dialog.result(), int(id_Predefined));
        QVERIFY(!creation);
    }
};

QTEST_MAIN(LaunchDialogTest)
#include "launch_dialog_test.moc"
