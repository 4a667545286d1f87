// View -> Show the working: a window beside the main window with the working
// of what the pages last did, one tab each: key creation (the candidates,
// the witnesses, the table that gives d), encryption and decryption (the
// square-and-multiply steps of the first records and of a record picked by
// its offset), a broken key (p, q, phi and the table), and why size matters
// (the chart of break times).  The pages keep their layout: the window is
// a window of its own.
//
// The working comes from the cores, from the numbers and bytes the page
// used; this window only lays it out.  Practice hides n, phi, d and the
// first record's result until the learner types them or asks to be shown.
#pragma once

#include <QCoreApplication>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "arith/digit_string.h"
#include "arith/typed_answer.h"
#include "cipher/cipher_working.h"
#include "factor/key_recovery.h"
#include "keys/key_working.h"
#include "ui/working_text.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace veltrim {

class PageServices;
class ProgressTrace;
class SievePicture;
class SizeChart;
class TForm1;
struct CipherRunUsed;

// The questions of the practice on one tab: each value is hidden until it
// is typed right or shown.
class PracticeBox : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(PracticeBox)

public:
    struct Question {
        Answer answer;
        QString name;
        DigitString value;
    };

    explicit PracticeBox(QWidget* parent);

    // New questions (a new run): all hidden again.
    void SetQuestions(std::vector<Question> questions);
    // Hides every answer again.
    void Restart();
    HiddenAnswers Hidden() const;

    // The typed answer to question `i` checked, the verdict shown, and the
    // value revealed when right.
    AnswerCheck Check(std::size_t i);
    void Reveal(std::size_t i);

    QLineEdit* AnswerBox(std::size_t i) const { return rows_[i].box; }
    QLabel* Verdict(std::size_t i) const { return rows_[i].verdict; }

    // Called whenever what is hidden changes.
    std::function<void()> on_change;

private:
    struct Row {
        Question question;
        bool revealed = false;
        QLabel* name = nullptr;
        QLineEdit* box = nullptr;
        QPushButton *check = nullptr, *show = nullptr;
        QLabel* verdict = nullptr;
    };
    QGridLayout* grid_;
    std::vector<Row> rows_;
};

class WorkingWindow : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(WorkingWindow)

public:
    WorkingWindow(TForm1& form, PageServices& services);
    ~WorkingWindow() override;

    // Takes in what the pages last did; the working is laid out anew for
    // what changed, while the window is shown.
    void Refresh();
    // A new trace for the factoring the Break dialog starts, drawn live.
    std::shared_ptr<ProgressTrace> StartBreakTrace();
    // The key the Break dialog just recovered from e and n.
    void SetRecovery(const DigitString& e, const DigitString& n, const factor::KeyRecovery& recovery);

    // The records the cipher tabs show: the first kFirstRecords, and the one
    // picked by its byte offset.
    static constexpr std::uint64_t kFirstRecords = 8;

    QCheckBox* Practice;
    QTabWidget* Tabs;
    QTextBrowser *KeyText, *EncryptText, *DecryptText, *BreakText;
    SievePicture* Sieve;  // the factoring's progress, live
    PracticeBox *KeyPractice, *EncryptPractice, *DecryptPractice;
    QLineEdit *EncryptOffset, *DecryptOffset;  // a record picked by its offset
    QPushButton *EncryptPick, *DecryptPick;
    SizeChart* Chart;
    QPushButton* Measure;
    QLabel* Formula;

    // The working last laid out (for the tests).
    const CipherWorking* EncryptWorking() const { return encrypt_working_ ? &*encrypt_working_ : nullptr; }
    const CipherWorking* DecryptWorking() const { return decrypt_working_ ? &*decrypt_working_ : nullptr; }

    // Measures a series of break times of about `budget_seconds` and draws it.
    void MeasureClick(double budget_seconds = 30);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowKey();
    void ShowCipher(bool encrypting);
    void PickRecord(bool encrypting);
    void ShowBreak();

    TForm1& form_;
    PageServices& services_;
    std::shared_ptr<const KeyWorking> key_working_;
    std::shared_ptr<const CipherRunUsed> encrypt_run_, decrypt_run_;
    std::optional<std::uint64_t> encrypt_pick_, decrypt_pick_;
    std::optional<CipherWorking> encrypt_working_, decrypt_working_;
    struct Broken {
        DigitString e, n;
        factor::KeyRecovery recovery;
        KeyWorking working;
    };
    std::optional<Broken> broken_;
};

}  // namespace veltrim
