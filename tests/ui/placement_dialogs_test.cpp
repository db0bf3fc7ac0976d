// The placement and display-settings dialogs driven as a user would: typing
// into their fields and clicking their buttons while they run modally.
#include "foundations/display.h"
#include "shell/simulation/control_ids.h"
#include "ui/dialogs/font_dialog.h"
#include "ui/dialogs/position_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace volmi;
using volmi::ui::TFontDialog;
using volmi::ui::TPositionDialog;

namespace {

// Runs the dialog modally while `act` plays the user's part. A dialog that
// the actions leave open ends with -1, so that a fault fails the test
// instead of hanging it.
int runModal(QDialog& dialog, const std::function<void()>& act) {
    // Queued before exec(), which blocks: the timer fires once the dialog's own event loop runs,
    // so the actions meet an open dialog. With the dialog as context, the timer cannot fire after
    // the dialog is gone.
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        act();
        // A dialog that the actions have closed already has its result, which done(-1) would
        // overwrite.
        if (dialog.isVisible())
            dialog.done(-1);
    });
    return dialog.exec();
}

// Finds a control by its object name, the id written in decimal. The result is null when no child
// has both that name and that type, so a control of the wrong kind counts as absent.
template <typename Widget> Widget* control(const QDialog& dialog, int id) {
    return dialog.findChild<Widget*>(QString::number(id));
}

// Clicks a check box or radio button on its indicator, which lies at its
// left end however wide the layout makes the widget.
void clickIndicator(QAbstractButton* button) {
    // A click in the middle could miss, since Qt takes clicks only on the indicator and its label,
    // not on the empty space of a stretched widget.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Replaces a field's text as a user does: select everything, then type.
void retype(QLineEdit* field, const QString& text) {
    // Without the selection a full field would refuse the typing: the index size holds at most 2
    // characters and starts as "10", so a "3" would be lost.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

} // namespace

// Each test builds a dialog, finds its controls by id and, where it acts as the user, compares the
// code runModal() returns. The placement dialog hands back its number through creationNumber(),
// while the settings dialog writes to the global The_Display, so that is where its tests look for
// the outcome.
class PlacementDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // The_Display outlives the dialogs. Resetting it before and after every test and data row
    // keeps the changes accepted in one from showing up in the next.
    void init() { The_Display = TDisplay{}; }
    void cleanup() { The_Display = TDisplay{}; }

    void placementOpensShowingFiveSelected();
    void placementEnterChoosesRightHere();
    void placementButtonsReadTheNumber_data();
    void placementButtonsReadTheNumber();
    void placementClosedOtherwiseCancels_data();
    void placementClosedOtherwiseCancels();

    void settingsOpenShowingTheDefaults();
    void settingsQuitLeavesTheDisplayAsItWas_data();
    void settingsQuitLeavesTheDisplayAsItWas();
    void settingsOkWritesTheChanges();
};

// The 5 has to be selected as well as shown, so that the first key typed replaces it.
void PlacementDialogsTest::placementOpensShowingFiveSelected() {
    TPositionDialog dialog(nullptr);
    auto* number = control<QLineEdit>(dialog, id_Number);
    QVERIFY(number);
    QCOMPARE(dialog.windowTitle(), QString("Placing Agent"));
    QCOMPARE(number->text(), QString("5"));
    QCOMPARE(number->selectedText(), QString("5"));
    QCOMPARE(number->maxLength(), 4);
    QVERIFY(control<QPushButton>(dialog, id_Here)->isDefault());
}

// The 7 replaces the selected 5, giving 7 and not 57. Return is pressed in the field, not on a
// button, and must act as the default button does.
void PlacementDialogsTest::placementEnterChoosesRightHere() {
    TPositionDialog dialog(nullptr);
    auto* field = control<QLineEdit>(dialog, id_Number);
    QVERIFY(field);

    QCOMPARE(runModal(dialog,
                      [&] {
                          QTest::keyClicks(field, "7");
                          QTest::keyClick(field, Qt::Key_Return);
                      }),
             int(id_Here));
    QCOMPARE(dialog.creationNumber(), 7);
}

// The typed text goes over the selected 5. An empty text leaves the 5, "123456" is cut to 1234 by
// the field's limit of 4 characters, and "ab" reads as 0 yet still ends with the button's own
// code.
void PlacementDialogsTest::placementButtonsReadTheNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("result");
    QTest::newRow("12 randomly") << "12" << int(id_Random) << 12 << int(id_Random);
    QTest::newRow("left at 5, right here") << "" << int(id_Here) << 5 << int(id_Here);
    QTest::newRow("typing stops at 4 characters")
        << "123456" << int(id_Here) << 1234 << int(id_Here);
    QTest::newRow("not a number") << "ab" << int(id_Random) << 0 << int(id_Random);
}

void PlacementDialogsTest::placementButtonsReadTheNumber() {
    QFETCH(QString, typed);
    QFETCH(int, button);
    QFETCH(int, number);
    QFETCH(int, result);
    TPositionDialog dialog(nullptr);
    auto* field = control<QLineEdit>(dialog, id_Number);
    // The button's id serves twice, to find the button here and, in the result column, as the code
    // the dialog must end with.
    auto* chosen = control<QPushButton>(dialog, button);
    QVERIFY(field && chosen);

    QCOMPARE(runModal(dialog,
                      [&] {
                          QTest::keyClicks(field, typed);
                          QTest::mouseClick(chosen, Qt::LeftButton);
                      }),
             result);
    QCOMPARE(dialog.creationNumber(), number);
}

void PlacementDialogsTest::placementClosedOtherwiseCancels_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape") << true;
    QTest::newRow("window closed") << false;
}

// Escape and closing the window must both end with the cancel code.
void PlacementDialogsTest::placementClosedOtherwiseCancels() {
    QFETCH(bool, byEscape);
    TPositionDialog dialog(nullptr);
    auto* field = control<QLineEdit>(dialog, id_Number);
    QVERIFY(field);

    QCOMPARE(runModal(dialog,
                      [&] {
                          QTest::keyClicks(field, "12");
                          if (byEscape)
                              QTest::keyClick(&dialog, Qt::Key_Escape);
                          else
                              dialog.close();
                      }),
             int(id_Cancel));
    // The 12 typed before must not survive the cancel: the number is 0, not 12 and not the opening
    // 5.
    QCOMPARE(dialog.creationNumber(), 0);
}

// The dialog is never run here, so all of this state must be set by its constructor.
void PlacementDialogsTest::settingsOpenShowingTheDefaults() {
    TFontDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Display Settings"));
    QVERIFY(control<QCheckBox>(dialog, id_ShowValue)->isChecked());
    QVERIFY(control<QCheckBox>(dialog, id_ShowColour)->isChecked());
    QVERIFY(!control<QCheckBox>(dialog, id_ShowIndex)->isChecked());
    QVERIFY(!control<QRadioButton>(dialog, id_Red)->isChecked());
    QVERIFY(control<QRadioButton>(dialog, id_Green)->isChecked());
    QVERIFY(!control<QRadioButton>(dialog, id_Blue)->isChecked());
    QCOMPARE(control<QLineEdit>(dialog, id_StimSize)->text(), QString("8"));
    QCOMPARE(control<QLineEdit>(dialog, id_IndexSize)->text(), QString("10"));
    QCOMPARE(control<QLineEdit>(dialog, id_IndexSize)->maxLength(), 2);
    QVERIFY(!control<QPushButton>(dialog, id_ChooseFont)->isEnabled());
}

void PlacementDialogsTest::settingsQuitLeavesTheDisplayAsItWas_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Quit") << false;
    QTest::newRow("Escape") << true;
}

void PlacementDialogsTest::settingsQuitLeavesTheDisplayAsItWas() {
    QFETCH(bool, byEscape);
    TFontDialog dialog;
    auto* showValue = control<QCheckBox>(dialog, id_ShowValue);
    auto* showIndex = control<QCheckBox>(dialog, id_ShowIndex);
    auto* red = control<QRadioButton>(dialog, id_Red);
    auto* indexSize = control<QLineEdit>(dialog, id_IndexSize);
    auto* help = control<QPushButton>(dialog, id_Help);
    auto* quit = control<QPushButton>(dialog, id_Quit);
    QVERIFY(showValue && showIndex && red && indexSize && help && quit);

    // Noted during the run and checked after it, because Help must leave the dialog open and a
    // failed check inside the lambda would return only from the lambda.
    bool openAfterHelp = false;
    QCOMPARE(runModal(dialog,
                      [&] {
                          clickIndicator(showValue);
                          clickIndicator(showIndex);
                          clickIndicator(red);
                          retype(indexSize, "3");
                          QTest::mouseClick(help, Qt::LeftButton);
                          openAfterHelp = dialog.isVisible();
                          if (byEscape)
                              QTest::keyClick(&dialog, Qt::Key_Escape);
                          else
                              QTest::mouseClick(quit, Qt::LeftButton);
                      }),
             2);
    // Without this, a Help button that closed the dialog could be mistaken for a proper Quit.
    QVERIFY(openAfterHelp);
    // Shows that the clicks took effect. If they had missed, the display would be unchanged for
    // the wrong reason and the checks below would pass all the same.
    QVERIFY(!showValue->isChecked() && showIndex->isChecked() && red->isChecked());
    QCOMPARE(The_Display.showIntensity, true);
    QCOMPARE(The_Display.showColor, true);
    QCOMPARE(The_Display.displayIndex, false);
    // The casts give both sides one type, which QCOMPARE requires.
    QCOMPARE(int(The_Display.stimColor), int(id_Green));
    QCOMPARE(int(The_Display.stimSize), 8);
    QCOMPARE(int(The_Display.indexSize), 10);
}

// Changes one check box, one radio button and one size, then accepts with OK, which ends the
// dialog with 1 where Quit and Escape give 2.
void PlacementDialogsTest::settingsOkWritesTheChanges() {
    TFontDialog dialog;
    auto* showColour = control<QCheckBox>(dialog, id_ShowColour);
    auto* blue = control<QRadioButton>(dialog, id_Blue);
    auto* stimSize = control<QLineEdit>(dialog, id_StimSize);
    auto* ok = control<QPushButton>(dialog, id_Ok2);
    QVERIFY(showColour && blue && stimSize && ok);

    QCOMPARE(runModal(dialog,
                      [&] {
                          clickIndicator(showColour);
                          clickIndicator(blue);
                          retype(stimSize, "12");
                          QTest::mouseClick(ok, Qt::LeftButton);
                      }),
             1);
    QCOMPARE(The_Display.showColor, false);
    QCOMPARE(int(The_Display.stimColor), int(id_Blue));
    QCOMPARE(int(The_Display.stimSize), 12);
    // The settings the user did not touch must come through OK with their old values.
    QCOMPARE(The_Display.showIntensity, true);
    QCOMPARE(The_Display.displayIndex, false);
    QCOMPARE(int(The_Display.indexSize), 10);
}

// Supplies the application object and event handling that the widgets and their modal loops need.
QTEST_MAIN(PlacementDialogsTest)
#include "placement_dialogs_test.moc"
