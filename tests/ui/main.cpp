// Test main for the window tests: one QApplication for the whole run,
// headless unless the caller chose a platform (e.g. xcb under xvfb-run).
#include <QApplication>

#include <gtest/gtest.h>

#include "tools/scripted_platform.h"
#include "ui/controls.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A death test re-runs this program for its child, instead of forking a
    // process that holds the toolkit's state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    veltrim::SetUpFonts();
    // A dialog that no test expected fails the test that saw it.
    veltrim::ScriptedPlatform::on_unanswered = [](const char* dialog) {
        ADD_FAILURE() << "unexpected " << dialog << " dialog";
    };
    return RUN_ALL_TESTS();
}
