#include <gtest/gtest.h>

#include <QApplication>

#include "widgets/form_style.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    widgets::installFormTypeface();
    return RUN_ALL_TESTS();
}
