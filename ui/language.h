// The window's language.  Its own texts are Japanese, the captions English;
// a reader who chooses English (View -> Language, remembered in the
// settings, or `veltrim --lang en` for one start) gets every text in plain
// English from the translation file veltrim_en.qm.  The choice is read at
// start-up: a change in the menu takes effect at the next start.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

namespace veltrim {

// The languages, by the codes `--lang` and the settings use.
inline const QString kJapanese = QStringLiteral("ja");
inline const QString kEnglish = QStringLiteral("en");
QStringList Languages();

// The language `--lang CODE` (or `--lang=CODE`) names among the program's
// arguments; nullopt when none does.  Throws std::invalid_argument, with the
// line to print, for an unknown code or a missing one.
std::optional<QString> LanguageArgument(const QStringList& arguments);

// The settings the window keeps between starts: the language chosen.
QString SavedLanguage(const QSettings& settings);
void SaveLanguage(QSettings& settings, const QString& language);

// The settings file of the user: ~/.config/veltrim/veltrim.conf.
std::unique_ptr<QSettings> OpenSettings();

// Where the translation files are looked for: the installed folder beside
// the program (<prefix>/share/veltrim/translations), then a "translations"
// folder beside the program (the build's).
QStringList TranslationFolders();

// Makes `language` the application's: for English the translation file from
// the first of `folders` that holds it, and its conventions for numbers as
// the default locale; for Japanese none (the texts as they are written, the
// system's locale).  False when the file is missing: the window then stays
// Japanese.
bool InstallLanguage(const QString& language, const QStringList& folders = TranslationFolders());

// The language installed last; Japanese before any.
QString CurrentLanguage();

// How numbers are written in the current language (groups of three digits).
QLocale DisplayLocale();

}  // namespace veltrim
