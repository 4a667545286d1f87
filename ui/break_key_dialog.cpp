/*
 * Builds and runs the dialog that breaks a public key. The constructor lays out captioned rows,
 * starts the key boxes from the encryption page and binds both buttons through PageServices.
 * BreakClick reads e and n and lets PrepareLongBreak ask about a long break and open a relations
 * folder. It then runs factor::RecoverKey as cancellable long work, traced by the main window, and
 * shows the outcome through ShowFound. broken_n_ ties a shown private key to the modulus it came
 * from, and UseForDecryptionClick hands both to the decryption page.
 */
#include "ui/break_key_dialog.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "factor/expected_time.h"
#include "factor/factorize.h"
#include "factor/key_recovery.h"
#include "fileio/saved_relations.h"
#include "ui/Unit1.h"
#include "ui/cipher_pages.h"
#include "ui/controls.h"
#include "ui/page_services.h"
#include "ui/platform.h"
#include "ui/sieve_picture.h"
#include "ui/size_chart.h"
#include "ui/time_box.h"

namespace veltrim {
namespace {

// Reverses the stored text into the order the number is written in, the form the dialog shows and
// names folders with.
QString Written(const DigitString& stored) { return QString::fromStdString(ReverseText(stored)); }

// The message for a key that has no private key to find.
QString RefusalMessage(factor::RecoveryStatus status) {
    // A status with no case of its own, such as kRecovered or kCancelled, gets the general
    // unexpected-error text.
    switch (status) {
        case factor::RecoveryStatus::kNotNumber:
            return BreakKeyDialog::tr("公開鍵1と公開鍵2には、半角の数字（0～9）だけを入力してください。");
        case factor::RecoveryStatus::kTooLarge:
            return BreakKeyDialog::tr("破れる公開鍵は120桁までです。");
        case factor::RecoveryStatus::kNotTwoPrimes:
            return BreakKeyDialog::tr("公開鍵2は二つの異なる素数の積ではありません。");
        case factor::RecoveryStatus::kNotInvertible:
            return BreakKeyDialog::tr("公開鍵1と(p-1)(q-1)に公約数があるので、秘密鍵はありません。");
        case factor::RecoveryStatus::kNotFactored:
            return BreakKeyDialog::tr("公開鍵2を素因数分解できませんでした（二次ふるいがすべての試みで失敗しました）。");
        default:
            return QCoreApplication::translate("Errors", "予期しないエラーが起きました。");
    }
}

// The most digits a number of the dialog has: the largest modulus it takes.
constexpr int kLargestNumber = factor::kMaxFactorDigits;

// A read-only box that wraps a long number onto as many lines as it takes,
// tall enough for kLargestNumber digits.
QPlainTextEdit* MakeNumberView(QWidget* parent, const char* name, int x, int y, int w) {
    // The height of 20 is only a start: the box is resized below to hold the largest number.
    QPlainTextEdit* box = MakeMemo(parent, name, x, y, w, 20);
    box->setWordWrapMode(QTextOption::WrapAnywhere);  // digits have no word boundaries
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MakeResultBox(*box);
    const QFontMetrics metrics(box->font());
    // The frame and the document margin count on both sides, plus 2 pixels to spare.
    const int margins = 2 * (box->frameWidth() + int(box->document()->documentMargin())) + 2;
    // Digits per line come from the width of '0'. The result is at least 1, so a very narrow box
    // still gives a line count.
    const int per_line = std::max(1, (w - margins) / metrics.horizontalAdvance(u'0'));
    // Rounds up: with 50 digits per line, 120 digits take (120 + 49) / 50 = 3 lines.
    const int lines = (kLargestNumber + per_line - 1) / per_line;
    box->resize(w, lines * metrics.lineSpacing() + margins);
    return box;
}

}  // namespace

BreakKeyDialog::BreakKeyDialog(PageServices& services, TForm1& form)
    : QDialog(&form),
      ask_from_seconds(factor::kAnnouncedFromSeconds),
      relations_folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                       QStringLiteral("/relations")),
      services_(services),
      form_(form) {
    setObjectName(QStringLiteral("BreakKeyDialog"));
    setWindowTitle(tr("Break a public key"));
    constexpr int kWidth = 561, kRight = 16;
    // The boxes start after the longest caption, so that none runs under its box.
    QLabel* captions[] = {
        MakeLabel(this, "BreakLabel1", 16, 0, tr("Public key 1")),
        MakeLabel(this, "BreakLabel2", 16, 0, tr("Public key 2")),
        MakeLabel(this, "BreakLabel3", 16, 0, tr("Prime number 1")),
        MakeLabel(this, "BreakLabel4", 16, 0, tr("Prime number 2")),
        MakeLabel(this, "BreakLabel5", 16, 0, tr("Private key")),
        MakeLabel(this, "BreakLabel6", 16, 0, tr("Time")),
    };
    // 104 is the least left edge for the boxes. Each caption can push it further right, to its own
    // right edge plus an 8-pixel gap, so a long translated caption still fits.
    int x = 104;
    for (const QLabel* caption : captions) x = std::max(x, caption->geometry().right() + 8);
    // The boxes fill the rest of the 561-pixel width and leave 16 pixels at the right.
    const int w = kWidth - kRight - x;
    // Moves a box to y and sets its caption 2 pixels lower, level with the box's text. It returns
    // the box's bottom, so each row starts where the last ended.
    const auto row = [&](QLabel* caption, QWidget* box, int y) {
        box->move(x, y);
        caption->move(caption->x(), y + 2);
        return y + box->height();
    };

    PublicKey1 = MakeEdit(this, "PublicKey1", x, 0, w, 20);
    PublicKey2 = MakeEdit(this, "PublicKey2", x, 0, w, 20);
    int y = row(captions[0], PublicKey1, 18) + 8;
    y = row(captions[1], PublicKey2, y) + 14;
    Break = MakeButton(this, "Break", (kWidth - 129) / 2, y, 129, 25, tr("Break"));
    Break->setFont(WindowFont(16, true));
    Break->setDefault(true);  // Return in a public key box breaks it
    y += 25 + 17;
    // These are made before they are placed, because each row's height comes from the height the
    // number view computes for itself.
    Prime1 = MakeNumberView(this, "Prime1", x, 0, w);
    Prime2 = MakeNumberView(this, "Prime2", x, 0, w);
    PrivateKey = MakeNumberView(this, "PrivateKey", x, 0, w);
    y = row(captions[2], Prime1, y) + 8;
    y = row(captions[3], Prime2, y) + 8;
    y = row(captions[4], PrivateKey, y) + 2;
    PrivateKeyBits = MakeLabel(this, "PrivateKeyBits", x, y, QString());
    SetColor(*PrivateKeyBits, QPalette::WindowText, colors::kRed);
    // The bits label starts empty, so the step down comes from its font's height.
    y += PrivateKeyBits->fontMetrics().height() + 10;
    Seconds = MakeEdit(this, "Seconds", x, 0, 81, 20);
    Seconds->setReadOnly(true);
    y = row(captions[5], Seconds, y);
    MakeLabel(this, "BreakLabel7", x + 88, Seconds->y() + 2, tr("seconds"));
    y += 24;
    UseForDecryption = MakeButton(this, "UseForDecryption", (kWidth - 209) / 2, y, 209, 25,
                                  tr("Use on the Decryption page"));
    UseForDecryption->setEnabled(false);
    // The fixed height ends 20 pixels below the last button.
    setFixedSize(kWidth, y + 25 + 20);

    // The partner's public key, as the encryption page holds it, shown from its start.
    const auto [e, n] = form.TabSheet2->TypedPublicKey();
    // Cursor position 0 makes a long key show its first digits rather than its last.
    for (auto [box, text] : {std::pair{PublicKey1, e}, std::pair{PublicKey2, n}}) {
        box->setText(text.trimmed());
        box->setCursorPosition(0);
    }

    // Bound as the pages bind theirs; an error is shown over the dialog.
    services_.BindClick(*Break, [this] { BreakClick(); }, this);
    services_.BindClick(*UseForDecryption, [this] { UseForDecryptionClick(); }, this);
}

void BreakKeyDialog::BreakClick() {
    const std::optional<DigitString> e = factor::ReadTypedNumber(PublicKey1->text().toStdString());
    const std::optional<DigitString> n = factor::ReadTypedNumber(PublicKey2->text().toStdString());
    if (!e || !n) {
        // Clears any earlier result, which also disables the decryption button and forgets
        // broken_n_.
        ShowFound({}, {}, {}, {});
        services_.platform().ShowMessage(this, RefusalMessage(factor::RecoveryStatus::kNotNumber));
        return;
    }
    QString what = tr("公開鍵を破っています。");
    std::optional<fileio::SavedRelations> saved;
    // Each modulus gets its own folder, named by its written digits, so saved relations are taken
    // up again only for the same n.
    const QString folder = relations_folder + u'/' + Written(*n);
    // False means declined or an unusable folder, already reported, so nothing more is shown.
    if (!PrepareLongBreak(*e, *n, folder, what, saved)) return;
    factor::KeyRecovery recovery;
    const std::shared_ptr<ProgressTrace> trace = form_.StartBreakTrace();
    const auto start = services_.platform().SteadyNow();
    const bool finished = services_.RunLongWork(what, WorkUnit::kNone, [&](Progress& progress) {
        // Every progress report of the work also goes to the trace the main window started for
        // this break.
        TracedProgress traced(*trace, progress);
        factor::FactorOptions options;
        options.progress = &traced;
        options.stages = &traced;
        options.relations = saved ? &*saved : nullptr;
        recovery = factor::RecoverKey(*e, *n, options);
    });
    const auto end = services_.platform().SteadyNow();
    // Finish runs even after a cancel, so the relations found so far are written. An empty string
    // means it succeeded.
    const std::string save_failure = saved ? saved->Finish() : std::string();
    if (!finished) return;  // cancelled: the relations saved stay for the next break
    if (!save_failure.empty()) {
        services_.platform().ShowError(
            this, tr("途中の結果を保存できません。\n%1").arg(QString::fromStdString(save_failure)));
    }
    // Stopped by relations that could not be read back: they stay, for the
    // user to start afresh.
    if (recovery.status == factor::RecoveryStatus::kCancelled) return;
    // The factorisation is over: its relations are of no further use.
    if (saved) QDir(folder).removeRecursively();
    // The time is shown only for a break that ran to its end.
    Seconds->setText(SecondsText(end - start));
    if (recovery.status == factor::RecoveryStatus::kNotInvertible) {
        // The primes were found all the same: they show why there is no key.
        ShowFound(Written(recovery.p), Written(recovery.q), {}, {});
        services_.platform().ShowMessage(this, RefusalMessage(recovery.status));
        return;
    }
    if (recovery.status != factor::RecoveryStatus::kRecovered) {
        ShowFound({}, {}, {}, {});
        services_.platform().ShowMessage(this, RefusalMessage(recovery.status));
        return;
    }
    ShowFound(Written(recovery.p), Written(recovery.q), Written(recovery.d),
              tr("%1bits").arg(recovery.d_bits));
    // Set after ShowFound, which clears it.
    broken_n_ = Written(*n);
    form_.ShowBreakWorking(*e, *n, recovery);
}

bool BreakKeyDialog::PrepareLongBreak(const DigitString& e, const DigitString& n, const QString& folder, QString& what,
                                      std::optional<fileio::SavedRelations>& saved) {
    // Numbers too large are refused by the work itself, at once.
    if (n.size() > static_cast<std::size_t>(factor::kMaxFactorDigits) ||
        e.size() > static_cast<std::size_t>(factor::kMaxFactorDigits)) {
        // True with `saved` left empty: the break runs at once, without a question or saved
        // relations.
        return true;
    }
    // The estimate depends only on the number of digits in n, not on e.
    const double seconds = factor::ExpectedSeconds(static_cast<int>(n.size()), factor::EstimatedThreads(0));
    // A quick break is neither asked about nor saved.
    if (seconds < ask_from_seconds) return true;
    const QString expected = SizeChart::Duration(seconds);
    // Saved relations count only when the folder holds at least one relations-*.txt file.
    const bool has_saved = !QDir(folder).entryList({QStringLiteral("relations-*.txt")}, QDir::Files).isEmpty();
    bool resume = false;
    if (has_saved) {
        const int answer = services_.platform().Ask(
            this,
            tr("この公開鍵を破るには約%1かかる見込みです。"
               "前に止めたときまでの結果が保存されています。続きから始めますか？")
                .arg(expected),
            {tr("続きから"), tr("最初から"), tr("キャンセル")});
        // 0 goes on and 1 starts afresh. The third button, or closing the box, gives anything else
        // and stops.
        if (answer != 0 && answer != 1) return false;
        resume = answer == 0;
        // Starting afresh deletes the old folder first. If that fails, the break does not start.
        if (!resume && !QDir(folder).removeRecursively()) {
            services_.platform().ShowError(this,
                                           tr("保存された結果のフォルダ「%1」を削除できませんでした。").arg(folder));
            return false;
        }
    } else {
        const int answer =
            services_.platform().Ask(this, tr("この公開鍵を破るには約%1かかる見込みです。始めますか？").arg(expected),
                                     {tr("はい"), tr("いいえ")});
        // Only the first button, "yes", starts the break.
        if (answer != 0) return false;
    }
    // Makes the folder that holds every modulus's folder, if it is missing.
    QDir().mkpath(relations_folder);
    std::string error;
    std::optional<fileio::SavedRelations> opened = fileio::SavedRelations::Open(
        folder.toStdString(), resume, n, [](const std::string&) {}, [] { return std::chrono::steady_clock::now(); },
        error);
    if (!opened) {
        services_.platform().ShowError(this, tr("途中の結果を保存できません。\n%1").arg(QString::fromStdString(error)));
        return false;
    }
    saved.emplace(std::move(*opened));
    // The long-work message carries the expected time.
    what = tr("公開鍵を破っています（約%1かかる見込みです）。").arg(expected);
    return true;
}

void BreakKeyDialog::ShowFound(const QString& p, const QString& q, const QString& d, const QString& bits) {
    Prime1->setPlainText(p);
    Prime2->setPlainText(q);
    PrivateKey->setPlainText(d);
    SetCaption(*PrivateKeyBits, bits);
    // The decryption button works only while a private key is shown.
    UseForDecryption->setEnabled(!d.isEmpty());
    // Any change of what is shown ends the link to the broken modulus. BreakClick sets it again
    // after a success.
    broken_n_.clear();
}

void BreakKeyDialog::UseForDecryptionClick() {
    // The modulus that was broken, not what the box holds by now.
    form_.TabSheet3->UseKey(PrivateKey->toPlainText(), broken_n_);
    form_.TPageControl->setCurrentWidget(form_.TabSheet3);
    // The page is switched before the dialog closes, so the user lands on the key just placed.
    accept();
}

void ShowBreakKeyDialog(PageServices& services, TForm1& form) {
    // The dialog lives on the stack only while ShowModal runs.
    BreakKeyDialog dialog(services, form);
    services.platform().ShowModal(dialog);
}

}  // namespace veltrim
