// The encryption and decryption pages: choosing a file (its path and
// contents shown), the two key boxes, the time, and the result box.
#pragma once

#include <QWidget>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace veltrim {

class EncryptPage : public QWidget {
public:
    EncryptPage();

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
};

class DecryptPage : public QWidget {
public:
    DecryptPage();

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
};

}  // namespace veltrim
