// The key creation page: two digit-count lists, the "Key creation" button,
// the two primes, the three key numbers with their bit counts, and the time.
#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veltrim {

class KeyPage : public QWidget {
public:
    KeyPage();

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
};

}  // namespace veltrim
