#pragma once
// Answering the program's own modal dialogs in widget tests: the action
// runs on the next modal dialog as soon as it is open.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace volmi::testing {

inline void onNextDialog(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start();
}

// Replaces the text of the field named `field` (a control number) by typing.
inline void typeInto(QWidget* dialog, const char* field, const QString& text) {
    auto* edit = dialog->findChild<QLineEdit*>(field);
    QVERIFY2(edit, field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

inline void clickButton(QWidget* dialog, const char* button) {
    auto* b = dialog->findChild<QPushButton*>(button);
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Picks an entry of the list named `listId` as a click on it would.
inline void choose(QWidget* dialog, int listId, const QString& entry) {
    auto* list = dialog->findChild<QComboBox*>(QString::number(listId));
    QVERIFY2(list, qPrintable(QString::number(listId)));
    const int index = list->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    list->setCurrentIndex(index);
    emit list->activated(index);
}

} // namespace volmi::testing
