// The encryption and decryption pages: choosing a file (its path and
// contents shown), the two key boxes, the time, and the result box; and
// their click handlers.  Each cipher click reads its boxes and file, calls
// one cipher function, then shows and saves the result; the cipher core
// checks the typed keys and gives every error's text.  The file is read and
// the cipher run off the user-interface thread, under a progress dialog; a
// cancel leaves the page as it was.  A file dropped on a page is chosen as
// the Open dialog chooses it; the key boxes can be filled from a key file.
// Each page binds its own buttons.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cipher/cipher_key.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace veltrim {

class PageServices;
struct KeyPair;

// What the last encryption or decryption used: the key and the input's
// bytes, from which its working is laid out.
struct CipherRunUsed {
    CipherKey key;
    std::string input;
};

class EncryptPage : public QWidget {
public:
    explicit EncryptPage(PageServices& services);

    // Chooses the plain file and shows it; the path is kept for encryption.
    void Button2Click();
    // Encrypts the chosen file with the typed public key, shows the cipher
    // text and the seconds, and saves the cipher text.
    void Button3Click();

    // The plain file last chosen; empty before the first choice.
    const QString& ChosenPath() const { return EncryptPath; }

    // Chooses `path` as the plain file, as a choice in the Open dialog does;
    // a file dropped on the page comes here.
    void ChooseFile(const QString& path);
    // Fills the public key boxes from a key file the user picks.
    void ReadKeyFileClick();
    // Fills the public key boxes with `key`.
    void UseKey(const KeyPair& key);
    // The public key as typed: the exponent and the modulus.
    std::pair<QString, QString> TypedPublicKey() const;
    // Whether a cipher text has been made, and the save flow again for it.
    bool HasResult() const { return has_result_; }
    void SaveResult();
    // The key and input of the last run that made a result.
    const std::shared_ptr<const CipherRunUsed>& LastRun() const { return last_run_; }

    // The page's controls in keyboard order, as the window chains them:
    // reading order, the key boxes before the button they feed.
    std::vector<QWidget*> TabOrder() const;

    QPushButton* Button2;  // choose the plain file
    QFrame* Bevel4;
    QLabel *Label35, *Label36;  // "File pas　：" and the path
    QPlainTextEdit* RichEdit1;  // the plain file
    QGroupBox* GroupBox7;
    QLabel* Label14;
    QLineEdit* Edit8;  // public key 1, the exponent
    QLabel* Label15;
    QLineEdit* Edit9;  // public key 2, the modulus
    QGroupBox* GroupBox5;
    QLineEdit* Edit11;  // seconds
    QLabel* Label12;
    QPushButton* Button3;  // encrypt
    QLabel* Label37;
    QPlainTextEdit* RichEdit2;  // the cipher text
    QPushButton* ReadKeyButton;

protected:
    void resizeEvent(QResizeEvent* event) override;  // the path elided anew for the new width
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    PageServices& services_;
    QString EncryptPath;
    std::string result_;  // the last cipher text made
    bool has_result_ = false;
    std::shared_ptr<const CipherRunUsed> last_run_;
};

class DecryptPage : public QWidget {
public:
    explicit DecryptPage(PageServices& services);

    // Chooses the cipher file and shows it; the path is kept for decryption.
    void Button4Click();
    // Decrypts the chosen file with the typed private key, shows the bytes
    // and the seconds, and saves the bytes.
    void Button5Click();

    // The cipher file last chosen; empty before the first choice.
    const QString& ChosenPath() const { return DecryptPath; }

    // As on the encryption page, for the cipher file and the private key.
    void ChooseFile(const QString& path);
    void ReadKeyFileClick();
    void UseKey(const KeyPair& key);
    // Fills the private key boxes with a key found elsewhere (the Break dialog).
    void UseKey(const QString& private_key, const QString& modulus);
    bool HasResult() const { return has_result_; }
    void SaveResult();
    std::vector<QWidget*> TabOrder() const;
    // The key and input of the last run that made a result.
    const std::shared_ptr<const CipherRunUsed>& LastRun() const { return last_run_; }

    QPushButton* Button4;  // choose the cipher file
    QFrame* Bevel7;
    QLabel *Label40, *Label39;  // "File pas　：" and the path
    QPlainTextEdit* RichEdit3;  // the cipher file
    QLabel* Label3;             // bold, never written
    QGroupBox* GroupBox8;
    QLabel* Label8;
    QLineEdit* Edit6;  // the private key, the exponent
    QLabel* Label13;
    QLineEdit* Edit7;  // public key 2, the modulus
    QGroupBox* GroupBox6;
    QLineEdit* Edit12;  // seconds
    QLabel* Label16;
    QPushButton* Button5;  // decrypt
    QLabel* Label38;
    QPlainTextEdit* RichEdit4;  // the decrypted bytes
    QPushButton* ReadKeyButton;

protected:
    void resizeEvent(QResizeEvent* event) override;  // the path elided anew for the new width
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    PageServices& services_;
    QString DecryptPath;
    std::string result_;  // the last decrypted bytes
    bool has_result_ = false;
    std::shared_ptr<const CipherRunUsed> last_run_;
};

}  // namespace veltrim
