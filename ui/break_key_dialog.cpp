#include "ui/break_key_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <chrono>
#include <exception>
#include <memory>
#include <new>
#include <optional>

#include "factor/factorize.h"
#include "factor/key_recovery.h"
#include "ui/Unit1.h"
#include "ui/cipher_pages.h"
#include "ui/controls.h"
#include "ui/page_services.h"
#include "ui/platform.h"
#include "ui/sieve_picture.h"

namespace veltrim {
namespace {

QString Written(const DigitString& stored) { return QString::fromStdString(ReverseText(stored)); }

// The message for a key that has no private key to find.
QString RefusalMessage(factor::RecoveryStatus status) {
    switch (status) {
        case factor::RecoveryStatus::kNotNumber:
            return BreakKeyDialog::tr("公開鍵1と公開鍵2には、半角の数字（0～9）だけを入力してください。");
        case factor::RecoveryStatus::kTooLarge:
            return BreakKeyDialog::tr("破れる公開鍵は100桁までです。");
        case factor::RecoveryStatus::kNotTwoPrimes:
            return BreakKeyDialog::tr("公開鍵2は二つの異なる素数の積ではありません。");
        case factor::RecoveryStatus::kNotInvertible:
            return BreakKeyDialog::tr("公開鍵1と(p-1)(q-1)に公約数があるので、秘密鍵はありません。");
        default:
            return QCoreApplication::translate("Errors", "予期しないエラーが起きました。");
    }
}

}  // namespace

BreakKeyDialog::BreakKeyDialog(PageServices& services, TForm1& form)
    : QDialog(&form), services_(services), form_(form) {
    setObjectName(QStringLiteral("BreakKeyDialog"));
    setWindowTitle(tr("Break a public key"));
    setFixedSize(465, 330);
    MakeLabel(this, "BreakLabel1", 16, 20, tr("Public key 1"));
    PublicKey1 = MakeEdit(this, "PublicKey1", 104, 18, 337, 20);
    MakeLabel(this, "BreakLabel2", 16, 48, tr("Public key 2"));
    PublicKey2 = MakeEdit(this, "PublicKey2", 104, 46, 337, 20);
    Break = MakeButton(this, "Break", 168, 80, 129, 25, tr("Break"));
    Break->setFont(WindowFont(16, true));
    MakeLabel(this, "BreakLabel3", 16, 124, tr("Prime number 1"));
    Prime1 = MakeEdit(this, "Prime1", 104, 122, 337, 20);
    MakeLabel(this, "BreakLabel4", 16, 152, tr("Prime number 2"));
    Prime2 = MakeEdit(this, "Prime2", 104, 150, 337, 20);
    MakeLabel(this, "BreakLabel5", 16, 180, tr("Private key"));
    PrivateKey = MakeEdit(this, "PrivateKey", 104, 178, 337, 20);
    PrivateKeyBits = MakeLabel(this, "PrivateKeyBits", 104, 202, QString());
    SetColor(*PrivateKeyBits, QPalette::WindowText, colors::kRed);
    MakeLabel(this, "BreakLabel6", 16, 232, tr("Time"));
    Seconds = MakeEdit(this, "Seconds", 104, 230, 81, 20);
    MakeLabel(this, "BreakLabel7", 192, 232, tr("seconds"));
    UseForDecryption = MakeButton(this, "UseForDecryption", 128, 276, 209, 25,
                                  tr("Use on the Decryption page"));
    UseForDecryption->setEnabled(false);

    auto guarded = [this](void (BreakKeyDialog::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::bad_alloc&) {
                services_.platform().ShowError(this, QCoreApplication::translate("Errors", "メモリが足りません。"));
            } catch (const std::exception& error) {
                services_.platform().ShowError(this, QString::fromLocal8Bit(error.what()));
            }
        };
    };
    connect(Break, &QPushButton::clicked, this, guarded(&BreakKeyDialog::BreakClick));
    connect(UseForDecryption, &QPushButton::clicked, this, guarded(&BreakKeyDialog::UseForDecryptionClick));
}

void BreakKeyDialog::BreakClick() {
    const std::optional<DigitString> e = factor::ReadTypedNumber(PublicKey1->text().toStdString());
    const std::optional<DigitString> n = factor::ReadTypedNumber(PublicKey2->text().toStdString());
    if (!e || !n) {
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
                                                    recovery = factor::RecoverKey(*e, *n, options);
                                                });
    const auto end = services_.platform().SteadyNow();
    if (!finished || recovery.status == factor::RecoveryStatus::kCancelled) return;
    if (recovery.status != factor::RecoveryStatus::kRecovered) {
        services_.platform().ShowMessage(this, RefusalMessage(recovery.status));
        return;
    }
    Prime1->setText(Written(recovery.p));
    Prime2->setText(Written(recovery.q));
    PrivateKey->setText(Written(recovery.d));
    SetCaption(*PrivateKeyBits, tr("%1bits").arg(recovery.d_bits));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(end - start);
    Seconds->setText(FloatToStr(static_cast<double>(elapsed.count()) / 1000.0));
    UseForDecryption->setEnabled(true);
    form_.ShowBreakWorking(*e, *n, recovery);
}

void BreakKeyDialog::UseForDecryptionClick() {
    form_.TabSheet3->Edit6->setText(PrivateKey->text());
    form_.TabSheet3->Edit7->setText(PublicKey2->text().trimmed());
    form_.TPageControl->setCurrentWidget(form_.TabSheet3);
    accept();
}

void ShowBreakKeyDialog(PageServices& services, TForm1& form) {
    BreakKeyDialog dialog(services, form);
    services.platform().ShowModal(dialog);
}

}  // namespace veltrim
