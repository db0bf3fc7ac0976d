#pragma once
// With VOLMI_SCREENSHOTS set to a folder, widget tests leave pictures of
// what they show there (scripts/screenshots.sh).
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace volmi::testing {

inline void screenshot(QWidget& widget, const char* name) {
    const QByteArray folder = qgetenv("VOLMI_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    QVERIFY(widget.grab().save(QString::fromUtf8(folder) + "/" + name + ".png"));
}

inline void screenshot(const QImage& image, const char* name) {
    const QByteArray folder = qgetenv("VOLMI_SCREENSHOTS");
    if (!folder.isEmpty())
        QVERIFY(image.save(QString::fromUtf8(folder) + "/" + name + ".png"));
}

} // namespace volmi::testing
