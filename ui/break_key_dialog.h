// Tools -> Break a public key: the primes and the private key found from
// the two public numbers alone, by factoring the modulus, with the seconds
// it took; the key found can be put on the decryption page.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QString>

#include <optional>

#include "arith/digit_string.h"
#include "fileio/saved_relations.h"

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

    // A break expected to take at least this many seconds asks first whether
    // to start, and saves the sieve's relations as it finds them in a folder
    // named by the modulus in `relations_folder` (the user's data
    // location), where a later break of the same modulus may go on from
    // them.  Tests lower the one and move the other.
    double ask_from_seconds;
    QString relations_folder;

    // The click handlers.
    void BreakClick();
    void UseForDecryptionClick();

private:
    // For a break expected to take long: asks whether to start (or to go on
    // from the relations saved in `folder`, or to start afresh), opens
    // `saved` on the folder and puts the expected time into `what`.  False
    // when the break is not to start (declined, or the folder unusable,
    // said in an error box).
    bool PrepareLongBreak(const DigitString& e, const DigitString& n, const QString& folder, QString& what,
                          std::optional<fileio::SavedRelations>& saved);
    void ShowFound(const QString& p, const QString& q, const QString& d, const QString& bits);

    PageServices& services_;
    TForm1& form_;
    QString broken_n_;  // the modulus whose private key PrivateKey shows
};

// Shows the dialog modally over the window.
void ShowBreakKeyDialog(PageServices& services, TForm1& form);

}  // namespace veltrim
