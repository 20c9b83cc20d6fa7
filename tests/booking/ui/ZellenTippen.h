#pragma once
#include <QLineEdit>
#include <QTest>

namespace kivo::test {

// Replaces a cell's text by typing, then presses the closing key (none with Qt::Key_unknown).
inline void zelleTippen(QLineEdit* zelle, const QString& text, Qt::Key abschluss = Qt::Key_Return)
{
    zelle->setFocus();
    zelle->selectAll();
    QTest::keyClick(zelle, Qt::Key_Backspace);
    QTest::keyClicks(zelle, text);
    if (abschluss != Qt::Key_unknown)
        QTest::keyClick(zelle, abschluss);
}

} // namespace kivo::test
