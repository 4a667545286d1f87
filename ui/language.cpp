/*
 * Keeps the program's one language choice: it reads the choice from the command line, reads and
 * writes it in the user's INI settings, and installs it as a Qt translator with a default locale.
 * The translator and the current code live in function-local statics, so InstallLanguage replaces
 * them rather than stacking them, and CurrentLanguage and DisplayLocale read what it last set.
 * Every install first returns to Japanese and the system locale, so a language whose file no
 * folder holds leaves the window Japanese.
 */
#include "ui/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTranslator>

#include <memory>
#include <stdexcept>

namespace veltrim {
namespace {

const QString kLanguageKey = QStringLiteral("language");

// The application's translator and the language it holds; there is one
// application, and so one of each.
std::unique_ptr<QTranslator>& Translator() {
    // Held here because installTranslator does not take ownership, and the translator must live as
    // long as it stays installed.
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString& Current() {
    static QString current = kJapanese;
    return current;
}

QString Checked(const QString& code) {
    if (Languages().contains(code)) return code;
    throw std::invalid_argument(
        QStringLiteral("veltrim: unknown language '%1' for --lang (ja or en)").arg(code).toStdString());
}

}  // namespace

QStringList Languages() { return {kJapanese, kEnglish}; }

std::optional<QString> LanguageArgument(const QStringList& arguments) {
    std::optional<QString> chosen;
    // Starts at 1 to skip the program's own path. A later --lang overrides an earlier one, and
    // each code is checked as it is met.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--lang")) {
            if (i + 1 == arguments.size()) throw std::invalid_argument("veltrim: --lang needs a language (ja or en)");
            chosen = Checked(arguments[++i]);
        } else if (argument.startsWith(QStringLiteral("--lang="))) {
            // mid(7) drops the seven characters of "--lang=", so "--lang=en" gives "en". "--lang="
            // alone gives an empty code, which Checked rejects.
            chosen = Checked(argument.mid(7));
        }
    }
    return chosen;
}

QString SavedLanguage(const QSettings& settings) {
    const QString saved = settings.value(kLanguageKey).toString();
    // A missing or unknown saved value falls back to Japanese.
    return Languages().contains(saved) ? saved : kJapanese;
}

void SaveLanguage(QSettings& settings, const QString& language) {
    settings.setValue(kLanguageKey, language);
    // sync writes the choice at once instead of when the settings object is destroyed.
    settings.sync();
}

std::unique_ptr<QSettings> OpenSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("veltrim"),
                                       QStringLiteral("veltrim"));
}

QStringList TranslationFolders() {
    const QString program = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(program + QStringLiteral("/../share/veltrim/translations")),
            program + QStringLiteral("/translations")};
}

bool InstallLanguage(const QString& language, const QStringList& folders) {
    // Japanese leaves the locale as the system gives it, as the window always
    // has; English writes numbers by its own conventions (%L in its texts).
    static const QLocale system_locale;
    if (Translator()) {
        QCoreApplication::removeTranslator(Translator().get());
        Translator().reset();
    }
    // The reset comes before the load, so a failed load ends with Japanese and the system locale.
    Current() = kJapanese;
    QLocale::setDefault(system_locale);
    if (language == kJapanese) return true;
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : folders) {
        // The name is "veltrim_" plus the code, for example veltrim_en. A folder without the file
        // is skipped and the next one is tried.
        if (!translator->load(QStringLiteral("veltrim_") + language, folder)) continue;
        QCoreApplication::installTranslator(translator.get());
        Translator() = std::move(translator);
        // Set before DisplayLocale, which reads it to choose the English locale.
        Current() = language;
        QLocale::setDefault(DisplayLocale());
        return true;
    }
    return false;
}

QString CurrentLanguage() { return Current(); }

QLocale DisplayLocale() {
    // Any language but English, Japanese included, gets the Japanese locale.
    return CurrentLanguage() == kEnglish ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::Japanese, QLocale::Japan);
}

}  // namespace veltrim
