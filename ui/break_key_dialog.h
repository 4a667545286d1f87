// Tools -> Break a public key: the primes and the private key found from
// the two public numbers alone, by factoring the modulus, with the seconds
// it took; the key found can be put on the decryption page.
#pragma once

#include <QCoreApplication>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace veltrim {

class PageServices;
class TForm1;

class BreakKeyDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(BreakKeyDialog)

public:
    // Messages, errors and the long work go through `services`; the key
    // found goes to `form`'s decryption page.
    BreakKeyDialog(PageServices& services, TForm1& form);

    QLineEdit* PublicKey1;   // e
    QLineEdit* PublicKey2;   // n
    QPushButton* Break;
    QLineEdit* Prime1;       // p
    QLineEdit* Prime2;       // q
    QLineEdit* PrivateKey;   // d
    QLabel* PrivateKeyBits;  // "<bits>bits"
    QLineEdit* Seconds;
    QPushButton* UseForDecryption;

    // The click handlers.
    void BreakClick();
    void UseForDecryptionClick();

private:
    PageServices& services_;
    TForm1& form_;
};

// Shows the dialog modally over the window.
void ShowBreakKeyDialog(PageServices& services, TForm1& form);

}  // namespace veltrim
