// veltrim: the window program.  `veltrim --lang en` (or ja) chooses the
// language for this start.
#include <QApplication>

#include <cstdio>
#include <optional>
#include <stdexcept>

#include "ui/language.h"
#include "ui/qt_platform.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::optional<QString> language;
    try {
        language = veltrim::LanguageArgument(QCoreApplication::arguments());
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    veltrim::QtPlatform platform;
    return veltrim::RunVeltrim(platform, language);
}
