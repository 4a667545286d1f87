#include "ui/break_key_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "factor/factorize.h"
#include "factor/key_recovery.h"
#include "ui/Unit1.h"
#include "ui/cipher_pages.h"
#include "ui/controls.h"
#include "ui/page_services.h"
#include "ui/platform.h"
#include "ui/sieve_picture.h"
#include "ui/time_box.h"

namespace veltrim {
namespace {

QString Written(const DigitString& stored) { return QString::fromStdString(ReverseText(stored)); }

// The message for a key that has no private key to find.
QString RefusalMessage(factor::RecoveryStatus status) {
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
    QPlainTextEdit* box = MakeMemo(parent, name, x, y, w, 20);
    box->setWordWrapMode(QTextOption::WrapAnywhere);  // digits have no word boundaries
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MakeResultBox(*box);
    const QFontMetrics metrics(box->font());
    const int margins = 2 * (box->frameWidth() + int(box->document()->documentMargin())) + 2;
    const int per_line = std::max(1, (w - margins) / metrics.horizontalAdvance(u'0'));
    const int lines = (kLargestNumber + per_line - 1) / per_line;
    box->resize(w, lines * metrics.lineSpacing() + margins);
    return box;
}

}  // namespace

BreakKeyDialog::BreakKeyDialog(PageServices& services, TForm1& form)
    : QDialog(&form), services_(services), form_(form) {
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
    int x = 104;
    for (const QLabel* caption : captions) x = std::max(x, caption->geometry().right() + 8);
    const int w = kWidth - kRight - x;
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
    Prime1 = MakeNumberView(this, "Prime1", x, 0, w);
    Prime2 = MakeNumberView(this, "Prime2", x, 0, w);
    PrivateKey = MakeNumberView(this, "PrivateKey", x, 0, w);
    y = row(captions[2], Prime1, y) + 8;
    y = row(captions[3], Prime2, y) + 8;
    y = row(captions[4], PrivateKey, y) + 2;
    PrivateKeyBits = MakeLabel(this, "PrivateKeyBits", x, y, QString());
    SetColor(*PrivateKeyBits, QPalette::WindowText, colors::kRed);
    y += PrivateKeyBits->fontMetrics().height() + 10;
    Seconds = MakeEdit(this, "Seconds", x, 0, 81, 20);
    Seconds->setReadOnly(true);
    y = row(captions[5], Seconds, y);
    MakeLabel(this, "BreakLabel7", x + 88, Seconds->y() + 2, tr("seconds"));
    y += 24;
    UseForDecryption = MakeButton(this, "UseForDecryption", (kWidth - 209) / 2, y, 209, 25,
                                  tr("Use on the Decryption page"));
    UseForDecryption->setEnabled(false);
    setFixedSize(kWidth, y + 25 + 20);

    // The partner's public key, as the encryption page holds it, shown from its start.
    const auto [e, n] = form.TabSheet2->TypedPublicKey();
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
        ShowFound({}, {}, {}, {});
        services_.platform().ShowMessage(this, RefusalMessage(factor::RecoveryStatus::kNotNumber));
        return;
    }
    factor::KeyRecovery recovery;
    const std::shared_ptr<ProgressTrace> trace = form_.StartBreakTrace();
    const auto start = services_.platform().SteadyNow();
    const bool finished = services_.RunLongWork(tr("公開鍵を破っています。"), WorkUnit::kNone,
                                                [&](Progress& progress) {
                                                    TracedProgress traced(*trace, progress);
                                                    factor::FactorOptions options;
                                                    options.progress = &traced;
                                                    options.stages = &traced;
                                                    recovery = factor::RecoverKey(*e, *n, options);
                                                });
    const auto end = services_.platform().SteadyNow();
    if (!finished || recovery.status == factor::RecoveryStatus::kCancelled) return;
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
    broken_n_ = Written(*n);
    form_.ShowBreakWorking(*e, *n, recovery);
}

void BreakKeyDialog::ShowFound(const QString& p, const QString& q, const QString& d, const QString& bits) {
    Prime1->setPlainText(p);
    Prime2->setPlainText(q);
    PrivateKey->setPlainText(d);
    SetCaption(*PrivateKeyBits, bits);
    UseForDecryption->setEnabled(!d.isEmpty());
    broken_n_.clear();
}

void BreakKeyDialog::UseForDecryptionClick() {
    // The modulus that was broken, not what the box holds by now.
    form_.TabSheet3->UseKey(PrivateKey->toPlainText(), broken_n_);
    form_.TPageControl->setCurrentWidget(form_.TabSheet3);
    accept();
}

void ShowBreakKeyDialog(PageServices& services, TForm1& form) {
    BreakKeyDialog dialog(services, form);
    services.platform().ShowModal(dialog);
}

}  // namespace veltrim
