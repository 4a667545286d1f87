/*
 * Chooses and installs the window language, sets the style, fonts, icon and desktop name, then
 * builds the main window and the hidden how-to window. It then runs the event loop and returns its
 * exit status.
 */
#include "ui/startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSettings>

#include <cstdio>

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/about_box.h"
#include "ui/controls.h"
#include "ui/language.h"

namespace veltrim {

int RunVeltrim(Platform& platform, const std::optional<QString>& language) {
    try {
        // An explicit language takes precedence; otherwise the language saved in the settings is
        // used.
        const QString chosen = language.value_or(SavedLanguage(*OpenSettings()));
        if (!InstallLanguage(chosen))
            std::fprintf(stderr, "veltrim: no translation for '%s' in %s; the window stays Japanese\n",
                         qPrintable(chosen), qPrintable(TranslationFolders().join(QStringLiteral(", "))));
        QApplication::setStyle(QStringLiteral("Fusion"));
        SetUpFonts();
        QApplication::setWindowIcon(VeltrimIcon());
        QGuiApplication::setDesktopFileName(QStringLiteral("veltrim"));  // ties the window to its menu entry
        TForm1 form1(platform);
        TForm2 form2;  // created after the main window, and left hidden
        // form2 is handed to the main window by pointer; both are locals of this scope.
        form1.SetHowToWindow(&form2);
        form1.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        // Any exception is shown with no parent window, and the function then falls through to
        // return 0.
        platform.ShowError(nullptr, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        platform.ShowError(nullptr, QCoreApplication::translate("Errors", "予期しないエラーが起きました。"));
    }
    return 0;
}

}  // namespace veltrim
