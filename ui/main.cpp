// veltrim: the window program.
#include <QApplication>

#include "ui/qt_platform.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    veltrim::QtPlatform platform;
    return veltrim::RunVeltrim(platform);
}
