// Entry point of the screen tests: a QApplication (offscreen) around gtest.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(icons);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
