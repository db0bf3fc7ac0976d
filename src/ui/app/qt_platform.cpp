/*
 * Carries out the program's requests to the user with Qt dialogs over one window, converting
 * between std::string and QString on the way. Questions, errors and text entry block until the
 * user answers. The waiting notice instead stays open while the caller works on, until it is
 * removed, replaced or deleted with this object. The window is held through a QPointer, which
 * turns null once the widget is destroyed.
 */
#include "ui/app/qt_platform.h"

#include "ui/watch/help_viewer.h"
#include "ui/dialogs/wait_dialog.h"

#include <QApplication>
#include <QDate>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace volmi::ui {

QtPlatform::QtPlatform(QWidget* window, std::filesystem::path helpFile)
    : window_(window), helpFile_(std::move(helpFile)) {}

QtPlatform::~QtPlatform() {
    delete wait_;
}

QString QtPlatform::captionOf(const std::string& caption) const {
    return caption.empty() ? QStringLiteral("Volmi") : QString::fromStdString(caption);
}

bool QtPlatform::askYesNo(const std::string& caption, const std::string& message) {
    // Any result other than the Yes button counts as no.
    return QMessageBox::question(window_, captionOf(caption), QString::fromStdString(message),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Answer QtPlatform::askYesNoCancel(const std::string& caption, const std::string& message) {
    switch (QMessageBox::question(window_, captionOf(caption), QString::fromStdString(message),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::yes;
    case QMessageBox::No:
        return Answer::no;
    // Closing the box or pressing Escape also ends here, since Qt reports that as Cancel.
    default:
        return Answer::cancel;
    }
}

void QtPlatform::showError(const std::string& caption, const std::string& message) {
    QMessageBox::warning(window_, captionOf(caption), QString::fromStdString(message));
}

bool QtPlatform::enterText(const std::string& caption, const std::string& prompt, std::string& text,
                           std::size_t maxLength) {
    QInputDialog dialog(window_);
    dialog.setWindowTitle(captionOf(caption));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(text));
    // QInputDialog has no length limit of its own, so the limit is set on the line edit inside it.
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
        field->setMaxLength(static_cast<int>(maxLength));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The limit counts UTF-16 units, not bytes: the UTF-8 text stored here can be longer than
    // maxLength bytes when it holds accented letters. After a cancel this line isn't reached and
    // the caller's text stays as it was.
    text = dialog.textValue().left(static_cast<int>(maxLength)).toStdString();
    return true;
}

void QtPlatform::showWaitingNotice(const std::string& text) {
    // An earlier notice goes first, as wait_ can hold only one. Removal also clears noticeShown,
    // so the flag must be set after it.
    removeWaitingNotice();
    noticeShown = true;
    wait_ = new TWaitDialog(QString::fromStdString(text), window_);
    wait_->show();
    // The notice must be seen before the long work that follows blocks the loop.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPlatform::removeWaitingNotice() {
    noticeShown = false;
    delete wait_;
    // Without this the next removal, or the destructor, would delete the same dialog again.
    wait_ = nullptr;
}

void QtPlatform::help(int contextNumber) {
    openHelp(helpFile_, contextNumber);
}

void QtPlatform::quit() {
    // The base class does its part first and the callback comes last, after help is closed. An
    // empty onQuit is skipped, as calling it would throw.
    Platform::quit();
    closeHelp();
    if (onQuit)
        onQuit();
}

void QtPlatform::setWindowTitle(const std::string& title) {
    if (window_)
        window_->setWindowTitle(QString::fromStdString(title));
}

Date QtPlatform::today() {
    const QDate now = QDate::currentDate();
    return {now.year(), now.month(), now.day()};
}

} // namespace volmi::ui
