// The manual, the help window and the small help, waiting and about dialogs.
#include "shell/simulation/control_ids.h"
#include "ui/dialogs/help_dialog.h"
#include "ui/watch/help_viewer.h"
#include "ui/launch/splash_dialog.h"
#include "ui/dialogs/wait_dialog.h"
#include "ui/app/settings_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <filesystem>

using namespace volmi;
using namespace volmi::ui;

namespace {

// VOLMI_DATA has to be a string literal, because it is joined to "/HELP" by literal concatenation
// at compile time.
const QString manualFolder = QStringLiteral(VOLMI_DATA "/HELP");
const std::filesystem::path manualIndex = std::filesystem::path(VOLMI_DATA) / "HELP" / "index.html";

// Gives an empty string both for a page that cannot be opened and for one without content, so
// callers test isEmpty() or check separately that the file exists.
QString readPage(const QString& name) {
    QFile file(manualFolder + "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Matches case and double quotes exactly and wants white space before the attribute: ` id="top"`
// counts, `data-id="top"` does not. The anchor is escaped so that characters such as a dot stand
// for themselves.
bool hasAnchor(const QString& html, const QString& anchor) {
    const QRegularExpression named(
        QStringLiteral("\\s(id|name)=\"%1\"").arg(QRegularExpression::escape(anchor)));
    return named.match(html).hasMatch();
}

// Finds the window by object name, since the tests hold no pointer to it. Hidden top-level widgets
// are listed too, so a window that was merely hidden would still be found.
QWidget* helpWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "helpWindow")
            return widget;
    return nullptr;
}

QTextBrowser* helpBrowser() {
    QWidget* window = helpWindow();
    return window == nullptr ? nullptr : window->findChild<QTextBrowser*>("helpBrowser");
}

// The tests compare whole URLs, fragment included, so "." and ".." parts of the data path are
// folded away to give one spelling for each page.
QUrl pageUrl(const QString& page, const QString& anchor) {
    QUrl url = QUrl::fromLocalFile(QDir::cleanPath(manualFolder + "/" + page));
    url.setFragment(anchor);
    return url;
}

// Clicks `button` through its window, as the window system would, so that a window blocked by a
// modal dialog does not receive the click.
void clickThroughWindow(QPushButton* button) {
    // windowHandle() is null until the window has a native counterpart, so the window must have
    // been shown before. The event goes to the window and not to the button, hence the point in
    // window coordinates.
    QWindow* window = button->window()->windowHandle();
    const QPoint at = button->mapTo(button->window(), button->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

} // namespace

// QTest runs the private slots in the order of declaration, and feeds a test from the _data slot
// of the same name, once for each row. The tests open help with openHelp and then look at the real
// window through helpWindow and helpBrowser.
class HelpTest : public QObject {
    Q_OBJECT

private slots:
    // What the help window remembers stays in the test's folder.
    void initTestCase() {
        // An old settings file is removed first, so that a geometry remembered by an earlier run
        // cannot decide where the window opens. This has to happen before the first openHelp.
        const QString settings = QDir::current().absoluteFilePath("settings.ini");
        QFile::remove(settings);
        setSettingsFile(settings);
    }
    // Runs after a failed test as well, where QVERIFY has returned early, so a window left open
    // does not reach the next test.
    void cleanup() { closeHelp(); }

    void everyContextHasItsPageAndAnchor_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        QTest::newRow("manual") << int(help_Manual) << "index.html";
        QTest::newRow("simulation") << int(help_Simulation) << "simulation.html";
        QTest::newRow("launcher") << int(help_Launcher) << "launcher.html";
        QTest::newRow("nest editing") << int(help_NestEditing) << "nest-editing.html";
        QTest::newRow("agent creation") << int(help_AgentCreation) << "agent-creation.html";
        QTest::newRow("big display") << int(help_BigDisplay) << "big-display.html";
        QTest::newRow("replay") << int(help_Replay) << "replay.html";
        // These contexts are given as bare numbers: 400 and 201 to 205 all lead to the settings
        // page.
        QTest::newRow("settings") << 400 << "settings.html";
        for (int row = 201; row <= 205; ++row)
            QTest::newRow(qPrintable(QString("saved data %1").arg(row))) << row << "settings.html";
        // A number that belongs to no context falls back to the contents page, for large and
        // negative values alike.
        QTest::newRow("unknown") << 9999 << "index.html";
        QTest::newRow("negative") << -1 << "index.html";
    }
    void everyContextHasItsPageAndAnchor() {
        QFETCH(int, context);
        QFETCH(QString, page);
        const QStringList parts = QString::fromStdString(helpPageOf(context)).split('#');
        // The page and its anchor come as one string, so "index.html#top" splits into two parts. A
        // context without an anchor would give one part and fail here, before parts[1] is read.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0], page);
        const QString html = readPage(page);
        QVERIFY2(!html.isEmpty(), qPrintable(page + " is missing or empty"));
        QVERIFY2(hasAnchor(html, parts[1]), qPrintable(page + " has no anchor " + parts[1]));
    }

    // Every page is plain, self-contained HTML whose links all lead to a page and anchor.
    void everyLinkOfTheManualLeadsSomewhere() {
        const QStringList pages = QDir(manualFolder).entryList({"*.html"}, QDir::Files);
        // With a wrong folder the list would be empty and the loop below would pass without
        // checking a page.
        QVERIFY(pages.contains("index.html"));
        const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
        for (const QString& page : pages) {
            const QString html = readPage(page);
            // These are plain searches of the whole text, so a page may not even mention "<script"
            // or "src=" in its prose.
            QVERIFY2(!html.contains("<script", Qt::CaseInsensitive), qPrintable(page));
            QVERIFY2(!html.contains("src=", Qt::CaseInsensitive), qPrintable(page));
            QVERIFY2(hasAnchor(html, "top"), qPrintable(page + " has no anchor top"));
            for (const auto& match : link.globalMatch(html)) {
                const QString target = match.captured(1);
                // A colon marks a scheme such as "https:" or "mailto:". It is refused anywhere in
                // the target, so file names and anchors must do without one too.
                QVERIFY2(!target.contains(':'), qPrintable(page + " links outside: " + target));
                // "settings.html#top" gives file "settings.html" and anchor "top"; "#top" gives an
                // empty file, which means the current page; "settings.html" gives an empty anchor,
                // and then only the file is checked.
                const QString file = target.section('#', 0, 0);
                const QString anchor = target.section('#', 1);
                const QString targetHtml = file.isEmpty() ? html : readPage(file);
                // Checked before the anchor, because a missing page reads as empty and would
                // otherwise be reported as a missing anchor.
                QVERIFY2(QFile::exists(manualFolder + "/" + (file.isEmpty() ? page : file)),
                         qPrintable(page + " links to a missing page: " + target));
                QVERIFY2(anchor.isEmpty() || hasAnchor(targetHtml, anchor),
                         qPrintable(page + " links to a missing anchor: " + target));
            }
        }
    }

    void openHelpShowsTheContextsPageInOneWindow() {
        openHelp(manualIndex, help_Simulation);
        QTextBrowser* browser = helpBrowser();
        QVERIFY(browser != nullptr);
        QCOMPARE(helpWindow()->windowTitle(), QString("Volmi Help"));
        QVERIFY(helpWindow()->isVisible());
        QCOMPARE(browser->source(), pageUrl("simulation.html", "top"));
        QVERIFY(browser->toPlainText().contains("Show Animation"));

        openHelp(manualIndex, help_NestEditing);
        // The same browser pointer shows that the second call reused the window instead of opening
        // another. The history of both pages is what Back needs below.
        QCOMPARE(helpBrowser(), browser);
        QCOMPARE(browser->source(), pageUrl("nest-editing.html", "top"));

        auto* back = helpWindow()->findChild<QPushButton*>("Back");
        QVERIFY(back->isEnabled());
        back->click();
        QCOMPARE(browser->source(), pageUrl("simulation.html", "top"));
        helpWindow()->findChild<QPushButton*>("Contents")->click();
        QCOMPARE(browser->source(), pageUrl("index.html", "top"));
    }

    void closeHelpClosesTheWindow() {
        closeHelp(); // nothing open: nothing happens
        openHelp(manualIndex, help_Manual);
        QVERIFY(helpWindow() != nullptr);
        closeHelp();
        // The window must be gone when closeHelp returns; hiding it, or leaving its deletion to
        // the event loop, would still let helpWindow find it.
        QCOMPARE(helpWindow(), nullptr);
    }

    // Opened again, even by a later start, the window has the size and place
    // it was closed with.
    void theWindowOpensAgainWhereItWasClosed() {
        openHelp(manualIndex, help_Manual);
        const QRect chosen(60, 70, 520, 430);
        helpWindow()->setGeometry(chosen);
        // The window system may apply a geometry late. Closing before it has taken effect could
        // store the old one.
        QTRY_COMPARE(helpWindow()->geometry(), chosen);
        closeHelp();
        // Another page is opened on purpose: the remembered place belongs to the window, not to
        // the page.
        openHelp(manualIndex, help_Simulation);
        QTRY_COMPARE(helpWindow()->geometry(), chosen);
    }

    void aMissingManualSaysWhichFileIsMissing() {
        const QString folder = QDir::current().absoluteFilePath("nowhere/HELP");
        // Only the folder of the given index file counts for the context's page: the text must
        // name big-display.html in that folder, and index.html once Contents is pressed.
        openHelp(folder.toStdString() + "/index.html", help_BigDisplay);
        QTextBrowser* browser = helpBrowser();
        QVERIFY(browser != nullptr);
        const QString text = browser->toPlainText();
        QVERIFY2(text.contains("missing"), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(folder + "/big-display.html")),
                 qPrintable(text));
        helpWindow()->findChild<QPushButton*>("Contents")->click();
        QVERIFY(browser->toPlainText().contains(QDir::toNativeSeparators(folder + "/index.html")));
    }

    // Help asked for from a modal dialog (the launcher) must stay usable, and stay open after it.
    void theHelpWindowIsUsableOverAModalDialog() {
        QDialog dialog;
        // show() returns at once, unlike exec(), so the test can go on while the modal dialog
        // blocks other windows.
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        openHelp(manualIndex, help_Launcher);
        QVERIFY(QTest::qWaitForWindowExposed(helpWindow()));
        clickThroughWindow(helpWindow()->findChild<QPushButton*>("Contents"));
        QCOMPARE(helpBrowser()->source(), pageUrl("index.html", "top"));

        // Ending the dialog must not take the help window with it, as would happen if the window
        // were hidden or destroyed along with the dialog.
        dialog.done(QDialog::Accepted);
        QVERIFY(helpWindow() != nullptr);
        QVERIFY(helpWindow()->isVisible());
        QCOMPARE(helpBrowser()->source(), pageUrl("index.html", "top"));
    }

    void theHelpDialogEndsWithTheChosenHelp_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("manual") << "Manual" << 700;
        // The button is found by its exact text, so the two spaces after "Help" matter.
        QTest::newRow("this window") << "Help  on this Window" << 701;
        QTest::newRow("cancel") << "Cancel" << 2;
    }
    void theHelpDialogEndsWithTheChosenHelp() {
        QFETCH(QString, button);
        QFETCH(int, result);
        THelpDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Help"));
        QPushButton* chosen = nullptr;
        for (auto* candidate : dialog.findChildren<QPushButton*>())
            if (candidate->text() == button)
                chosen = candidate;
        QVERIFY2(chosen != nullptr, qPrintable(button));
        // exec() blocks until the dialog ends, so the click is queued beforehand and delivered by
        // the dialog's own event loop.
        QTimer::singleShot(0, chosen, &QPushButton::click);
        QCOMPARE(dialog.exec(), result);
    }

    void escapeCancelsTheHelpDialog() {
        THelpDialog dialog;
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        // Escape must end with the same 2 as the Cancel button, not with the 0 that
        // QDialog::reject() gives by default.
        QCOMPARE(dialog.exec(), 2);
    }

    void theWaitDialogShowsItsMessageWithoutButtons() {
        TWaitDialog notice("...computing environment");
        notice.show();
        QVERIFY(!notice.isModal());
        QCOMPARE(notice.windowTitle(), QString("Please wait..."));
        auto* message = notice.findChild<QLabel*>("message");
        QVERIFY(message != nullptr);
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), QString("...computing environment"));
        QVERIFY(notice.findChild<QProgressBar*>()->isVisible());
        QVERIFY(notice.findChildren<QPushButton*>().isEmpty());
        // A plain QDialog closes on Escape; the notice has to stay up.
        QTest::keyClick(&notice, Qt::Key_Escape);
        QVERIFY(notice.isVisible());
    }

    void theAboutBoxShowsTheVersionAndEndsWithOk() {
        TSplashDialog about;
        QCOMPARE(about.windowTitle(), QString("About"));
        // Only the beginning is compared, so text after the version number may change freely.
        QVERIFY(about.findChild<QLabel*>("version")->text().startsWith("Volmi (Version 1.5)"));
        auto* ok = about.findChild<QPushButton*>();
        QCOMPARE(ok->text(), QString("OK"));
        QTimer::singleShot(0, ok, &QPushButton::click);
        QCOMPARE(about.exec(), 1);
    }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
