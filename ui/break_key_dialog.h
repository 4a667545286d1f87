// Tools -> Break a public key: the primes and the private key found from
// the two public numbers alone, by factoring the modulus, with the seconds
// it took; the key found can be put on the decryption page.
#pragma once

#include <QCoreApplication>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace veltrim {

class PageServices;
class TForm1;

class BreakKeyDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(BreakKeyDialog)

public:
    // Messages, errors and the long work go through `services`; the key
    // found goes to `form`'s decryption page.  The public key boxes start
    // with the public key typed on `form`'s encryption page.
    BreakKeyDialog(PageServices& services, TForm1& form);

    QLineEdit* PublicKey1;   // e
    QLineEdit* PublicKey2;   // n
    QPushButton* Break;
    // The numbers found, whole: each box wraps a number of up to 120 digits
    // (the largest modulus the dialog takes) onto lines of its own.
    QPlainTextEdit* Prime1;      // p, also when the key has no private key
    QPlainTextEdit* Prime2;      // q
    QPlainTextEdit* PrivateKey;  // d
    QLabel* PrivateKeyBits;  // "<bits>bits"
    QLineEdit* Seconds;
    QPushButton* UseForDecryption;

    // The click handlers.
    void BreakClick();
    void UseForDecryptionClick();

private:
    void ShowFound(const QString& p, const QString& q, const QString& d, const QString& bits);

    PageServices& services_;
    TForm1& form_;
    QString broken_n_;  // the modulus whose private key PrivateKey shows
};

// Shows the dialog modally over the window.
void ShowBreakKeyDialog(PageServices& services, TForm1& form);

}  // namespace veltrim
