/*
 * Keeps at most one help window, made on the first request and used again until it is deleted. A
 * help context number becomes a page name with an anchor, then a file URL in the manual's folder,
 * which the browser loads; a page that is no file on disk gives a notice instead. The window is
 * tied to the modal dialog in front before it is shown, because it could take no input otherwise.
 * Its geometry is read when it is built and written when it is destroyed.
 */
#include "ui/watch/help_viewer.h"

#include "shell/simulation/control_ids.h"
#include "ui/app/settings_file.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <map>

namespace volmi::ui {

namespace {

// Help contexts of the settings dialog and of its data rows.
enum SettingsHelpContext : int {
    // 400 stands for the dialog as a whole, 201 to 205 for its rows; helpPageOf sends the rows to
    // anchors within the same page, settings.html.
    help_Settings = 400,
    help_SavedSituation = 201,
    help_SavedDemography = 202,
    help_SavedPosition = 203,
    help_SavedCurrentTask = 204,
    help_SavedTaskFrequency = 205
};

// Used for the Contents button, for help_Manual and for contexts the table doesn't know.
const char* const contentsPage = "index.html#top";
// Where the window's size and place are kept between starts.
const char* const geometryKey = "helpWindow";

QString missingPageText(const QString& path) {
    return QStringLiteral("<h2>Help is not available</h2>"
                          "<p>The help file <b>%1</b> is missing.</p>"
                          "<p>The manual belongs in the folder <b>HELP</b> of the program "
                          "directory, the folder from which Volmi was started.</p>")
        .arg(path.toHtmlEscaped());
}

// A browser that shows a clear notice instead of an empty page when a page is missing.
class ManualBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // Steps in for HTML pages from local files; images, style sheets and other URLs go straight to
    // the base class. A folder under the page's name counts as missing too, since isFile is false
    // for it.
    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::HtmlResource && name.isLocalFile() &&
            !QFileInfo(name.toLocalFile()).isFile())
            return missingPageText(QDir::toNativeSeparators(name.toLocalFile()));
        return QTextBrowser::loadResource(type, name);
    }
};

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(const std::filesystem::path& folder) : folder_(folder) {
        setObjectName("helpWindow");
        setWindowTitle("Volmi Help");
        // Closing deletes the window, so the next openHelp builds a new one and reads the stored
        // geometry again.
        setAttribute(Qt::WA_DeleteOnClose);
        if (!ui::restoreGeometry(*this, geometryKey))
            resize(760, 680);

        browser_ = new ManualBrowser;
        browser_->setObjectName("helpBrowser");

        auto* back = button("Back", QStyle::SP_ArrowBack);
        auto* forward = button("Forward", QStyle::SP_ArrowForward);
        auto* contents = button("Contents", QStyle::SP_FileDialogContentsView);
        back->setToolTip("The page read before");
        forward->setToolTip("The page read after, before going back");
        contents->setToolTip("The manual's contents");
        // There is no history yet; the browser's signals below switch both buttons on and off as
        // pages are visited.
        back->setEnabled(false);
        forward->setEnabled(false);
        connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
        connect(contents, &QPushButton::clicked, this, [this] { showPage(contentsPage); });
        connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(back);
        buttons->addWidget(forward);
        buttons->addWidget(contents);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(browser_, 1);
    }
    // Storing the geometry here covers closing by the user, closeHelp and deletion by a parent
    // alike.
    ~HelpWindow() override { keepGeometry(*this, geometryKey); }

    void setFolder(const std::filesystem::path& folder) { folder_ = folder; }

    // Shows `page`, a file name of the manual with an optional "#anchor".
    void showPage(const std::string& page) {
        // "settings.html#position" splits into the file "settings.html" and the fragment
        // "position". Without a '#', hash is npos and substr takes the whole string as the file.
        const auto hash = page.find('#');
        QUrl url = QUrl::fromLocalFile(
            QString::fromStdString((folder_ / page.substr(0, hash)).lexically_normal().string()));
        // The fragment is set apart from the path because fromLocalFile would take a '#' as part
        // of the file name.
        if (hash != std::string::npos)
            url.setFragment(QString::fromStdString(page.substr(hash + 1)));
        browser_->setSource(url);
    }

private:
    QPushButton* button(const QString& text, QStyle::StandardPixmap icon) {
        auto* result = new QPushButton(style()->standardIcon(icon), text);
        result->setObjectName(text);
        result->setAutoDefault(false);
        return result;
    }

    std::filesystem::path folder_;
    ManualBrowser* browser_ = nullptr;
};

// Becomes null by itself when the window is deleted, which is how openHelp knows that it must
// build another.
QPointer<HelpWindow> theHelpWindow;

// A modal dialog blocks every window outside it, so a help window opened from one becomes its
// transient child, and goes back to the next dialog (or to itself) when that dialog finishes.
void followModalDialog(HelpWindow* window) {
    // Null when no modal dialog is open; setParent then makes the help window independent again.
    QWidget* modal = QApplication::activeModalWidget();
    if (window->parentWidget() == modal)
        return;
    // setParent hides a window and moves it, so its place and visibility are read before and put
    // back after.
    const QRect geometry = window->geometry();
    const bool visible = window->isVisible();
    window->setParent(modal, Qt::Window);
    // A window never shown has no place of its own yet: the window manager
    // gives it one, with its title bar on the screen.
    if (visible) {
        window->setGeometry(geometry);
        window->show();
    }
    // Leaving the dialog when it finishes keeps the help window from being destroyed along with
    // it. As the window is the connection's context, closing the help first drops the connection.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        QObject::connect(
            dialog, &QDialog::finished, window, [window] { followModalDialog(window); },
            Qt::SingleShotConnection);
}

} // namespace

// The table is built on the first call and kept. For example, 203 gives "settings.html#position".
std::string helpPageOf(int context) {
    static const std::map<int, std::string> pages = {
        {help_Manual, contentsPage},
        {help_Simulation, "simulation.html#top"},
        {help_Launcher, "launcher.html#top"},
        {help_NestEditing, "nest-editing.html#top"},
        {help_AgentCreation, "agent-creation.html#top"},
        {help_BigDisplay, "big-display.html#top"},
        {help_Replay, "replay.html#top"},
        {help_Settings, "settings.html#top"},
        {help_SavedSituation, "settings.html#global-situation"},
        {help_SavedDemography, "settings.html#demography"},
        {help_SavedPosition, "settings.html#position"},
        {help_SavedCurrentTask, "settings.html#current-tasks"},
        {help_SavedTaskFrequency, "settings.html#task-frequencies"}};
    const auto page = pages.find(context);
    return page == pages.end() ? contentsPage : page->second;
}

void openHelp(const std::filesystem::path& helpFile, int context) {
    if (theHelpWindow == nullptr)
        theHelpWindow = new HelpWindow(helpFile.parent_path());
    else
        theHelpWindow->setFolder(helpFile.parent_path());
    // Comes before show, so that a new window appears already as the dialog's child.
    followModalDialog(theHelpWindow);
    theHelpWindow->showPage(helpPageOf(context));
    // Takes away the minimized bit alone, so a maximized window comes back maximized.
    theHelpWindow->setWindowState(theHelpWindow->windowState() & ~Qt::WindowMinimized);
    theHelpWindow->show();
    theHelpWindow->raise();
    theHelpWindow->activateWindow();
}

void closeHelp() {
    // Deleting null does nothing, so no check for an open window is needed.
    delete theHelpWindow.data();
}

} // namespace volmi::ui
