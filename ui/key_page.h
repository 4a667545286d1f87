// The key creation page: two digit-count lists, the "Key creation" button,
// the two primes, the three key numbers with their bit counts, and the time;
// and the click handlers of its buttons, which it binds itself: one makes a
// key pair, shows it and saves the key file, the other hands the key on.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "keys/key_pair.h"
#include "keys/key_working.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veltrim {

class PageServices;

class KeyPage : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(KeyPage)

public:
    explicit KeyPage(PageServices& services);

    // Makes a key pair of the selected digit counts, shows it with the
    // seconds of the attempt that made it, and saves the key file.
    void Button1Click();
    // "Use this key": hands the key last made to the key user.
    void UseKeyClick();

    // Who takes the key "Use this key" hands on: the window, which puts it
    // on the encryption and decryption pages.
    void SetKeyUser(std::function<void(const KeyPair&)> user) { key_user_ = std::move(user); }

    // The key last made, if any, and the save flow again for its key file.
    const std::optional<KeyPair>& Key() const { return key_; }
    void SaveKeyFile();
    // The working of the key last made (its candidates, witnesses and
    // table), kept only for keys made while KeepWorking(true) holds: the
    // working window is open.  Null for a key made without it.
    const std::shared_ptr<const KeyWorking>& Working() const { return working_; }
    void KeepWorking(bool keep) { keep_working_ = keep; }

    // The page's controls in keyboard order, as the window chains them.
    std::vector<QWidget*> TabOrder() const;

    QGroupBox* GroupBox3;  // the digit counts
    QLabel *Label5, *Label7;
    QComboBox *ComboBox1, *ComboBox2;
    QPushButton* Button1;
    QGroupBox* GroupBox2;  // the primes
    QFrame *Bevel1, *Bevel2;
    QLabel *Label1, *Label4;
    QLineEdit *Edit4, *Edit5;
    QGroupBox* GroupBox1;  // the key numbers
    QFrame *Bevel9, *Bevel8, *Bevel3;
    QLabel *Label9, *Label10, *Label6;
    QLineEdit *Edit2, *Edit3, *Edit1;
    QLabel *Label41, *Label42, *Label43;
    QGroupBox* GroupBox4;  // the time
    QLineEdit* Edit10;
    QLabel* Label11;
    QPushButton* UseKeyButton;  // fills the encryption and decryption pages with the key

private:
    PageServices& services_;
    std::optional<KeyPair> key_;
    std::function<void(const KeyPair&)> key_user_;
    std::shared_ptr<const KeyWorking> working_;
    bool keep_working_ = false;
};

}  // namespace veltrim
