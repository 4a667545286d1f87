#include "ui/key_page.h"

#include <QComboBox>
#include <QFileDevice>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "keys/key_file.h"
#include "keys/key_pair.h"
#include "ui/controls.h"
#include "ui/long_work.h"
#include "ui/page_services.h"
#include "ui/time_box.h"

namespace veltrim {
namespace {

QString DigitCountMessage() {
    return KeyPage::tr("桁数は%1から%2の間で選んでください。").arg(kMinPrimeDigits).arg(kMaxPrimeDigits);
}

QComboBox* MakeDigitCountList(QWidget* parent, const char* name, int y) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(112, y, 49, 20);
    list->setEditable(true);  // a count can be typed as well as picked
    list->setInsertPolicy(QComboBox::NoInsert);
    for (int count = kMinPrimeDigits; count <= kMaxPrimeDigits; ++count) list->addItem(QString::number(count));
    list->setCurrentIndex(0);
    return list;
}

// The digit count a list shows, typed or picked, or nullopt after the
// refusal has been shown.  An empty list with no item selected goes on to
// the conversion's own error.
std::optional<int> DigitCount(const PageServices& services, const QComboBox& list) {
    const QString text = list.currentText().trimmed();
    if (text.isEmpty()) return StrToInt(list.currentIndex() < 0 ? QString() : list.itemText(list.currentIndex()));
    bool number = false;
    const int count = text.toInt(&number);
    if (number && count >= kMinPrimeDigits && count <= kMaxPrimeDigits) return count;
    services.ShowMessage(DigitCountMessage());
    return std::nullopt;
}

// Passes the platform's clock on to key creation and notes, on the steady
// clock, when each attempt starts: an attempt's first reading comes first
// after the start or after a wait.  The last time noted is the start of the
// final attempt, the one that made the key, so the seconds shown leave out
// the abandoned attempts and the waits for the clock.
class AttemptTimer final : public KeyClock {
public:
    // `work` is the long work the key is made in, told of each wait for the
    // clock so that its progress dialog can say so.
    AttemptTimer(Platform& platform, Progress& work) : platform_(platform), work_(dynamic_cast<LongWork*>(&work)) {}

    std::int64_t Now() override {
        if (attempt_starts_) {
            final_start_ = platform_.SteadyNow();
            attempt_starts_ = false;
        }
        return platform_.Clock().Now();
    }

    bool WaitUntilAfter(std::int64_t second, Progress* progress) override {
        attempt_starts_ = true;
        if (work_ != nullptr) work_->SetWaitingForClock(true);
        const bool waited = platform_.Clock().WaitUntilAfter(second, progress);
        if (work_ != nullptr) work_->SetWaitingForClock(false);
        return waited;
    }

    std::chrono::steady_clock::time_point FinalStart() const { return final_start_; }

private:
    Platform& platform_;
    LongWork* work_;
    bool attempt_starts_ = true;
    std::chrono::steady_clock::time_point final_start_{};
};

QLabel* MakeBitsLabel(QWidget* parent, const char* name, int y) {
    QLabel* label = MakeLabel(parent, name, 104, y, {});
    SetColor(*label, QPalette::WindowText, ReadableOn(colors::kRed, colors::kSkyBlue));
    return label;
}

}  // namespace

KeyPage::KeyPage(PageServices& services) : services_(services) {
    setObjectName(QStringLiteral("TabSheet1"));

    GroupBox3 = MakeGroupBox(this, "GroupBox3", 136, 48, 233, 105, tr("The number selection of beams"),
                             &colors::kSilver);
    Label5 = MakeLabel(GroupBox3, "Label5", 24, 24, tr("Prime number 1"));
    ComboBox1 = MakeDigitCountList(GroupBox3, "ComboBox1", 24);
    Label7 = MakeLabel(GroupBox3, "Label7", 24, 56, tr("Prime number 2"));
    ComboBox2 = MakeDigitCountList(GroupBox3, "ComboBox2", 56);
    // The lists start after the longer caption, so neither is covered.
    const int list_x = std::max({ComboBox1->x(), Label5->geometry().right() + 6, Label7->geometry().right() + 6});
    ComboBox1->move(list_x, ComboBox1->y());
    ComboBox2->move(list_x, ComboBox2->y());

    Button1 = MakeButton(this, "Button1", 184, 184, 129, 25, tr("Key creation"));
    Button1->setFont(WindowFont(16, true));

    GroupBox2 = MakeGroupBox(this, "GroupBox2", 16, 224, 465, 97, tr("The generated prime numbers"),
                             &colors::kSkyBlue);
    Bevel1 = MakeBevel(GroupBox2, "Bevel1", 8, 16, 449, 33);
    Bevel2 = MakeBevel(GroupBox2, "Bevel2", 8, 48, 449, 33);
    Label1 = MakeLabel(GroupBox2, "Label1", 16, 24, tr("Prime number 1"));
    Edit4 = MakeEdit(GroupBox2, "Edit4", 104, 24, 337, 20);
    Label4 = MakeLabel(GroupBox2, "Label4", 16, 56, tr("Prime number 2"));
    Edit5 = MakeEdit(GroupBox2, "Edit5", 104, 56, 337, 20);
    // The prime boxes start after the longer caption and keep their right edge.
    const int prime_x = std::max({Edit4->x(), Label1->geometry().right() + 6, Label4->geometry().right() + 6});
    for (QLineEdit* edit : {Edit4, Edit5}) edit->setGeometry(prime_x, edit->y(), edit->geometry().right() + 1 - prime_x, edit->height());

    GroupBox1 = MakeGroupBox(this, "GroupBox1", 16, 352, 465, 169, tr("The generated prime keys"),
                             &colors::kSkyBlue);
    Bevel9 = MakeBevel(GroupBox1, "Bevel9", 8, 16, 449, 49);
    Bevel8 = MakeBevel(GroupBox1, "Bevel8", 8, 64, 449, 49);
    Bevel3 = MakeBevel(GroupBox1, "Bevel3", 8, 112, 449, 49);
    Label9 = MakeLabel(GroupBox1, "Label9", 32, 21, tr("Public key 1"));
    Edit2 = MakeEdit(GroupBox1, "Edit2", 104, 21, 337, 20);
    Label41 = MakeBitsLabel(GroupBox1, "Label41", 48);
    Label10 = MakeLabel(GroupBox1, "Label10", 32, 69, tr("Public key 2"));
    Edit3 = MakeEdit(GroupBox1, "Edit3", 104, 69, 337, 20);
    Label42 = MakeBitsLabel(GroupBox1, "Label42", 96);
    Label6 = MakeLabel(GroupBox1, "Label6", 32, 117, tr("Private key"));
    Edit1 = MakeEdit(GroupBox1, "Edit1", 104, 117, 337, 20);
    Label43 = MakeBitsLabel(GroupBox1, "Label43", 144);

    GroupBox4 = MakeGroupBox(this, "GroupBox4", 168, 536, 185, 41, tr("Time concerning key generation"),
                             &colors::kMoneyGreen);
    const TimeBox time = MakeTimeBox(GroupBox4, "Edit10", "Label11");
    Edit10 = time.box;
    Label11 = time.unit;

    UseKeyButton = MakeButton(this, "UseKeyButton", 328, 184, 137, 25, tr("Use this key"));
    UseKeyButton->setEnabled(false);

    // A wider window centres the choice and the time, and widens the numbers.
    for (QWidget* centred : {static_cast<QWidget*>(GroupBox3), static_cast<QWidget*>(Button1),
                             static_cast<QWidget*>(UseKeyButton), static_cast<QWidget*>(GroupBox4)})
        Anchor(*centred, {0.5, 0, 0, 0});
    for (QWidget* wide : {static_cast<QWidget*>(GroupBox2), static_cast<QWidget*>(GroupBox1),
                          static_cast<QWidget*>(Bevel1), static_cast<QWidget*>(Bevel2), static_cast<QWidget*>(Bevel9),
                          static_cast<QWidget*>(Bevel8), static_cast<QWidget*>(Bevel3), static_cast<QWidget*>(Edit4),
                          static_cast<QWidget*>(Edit5), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2),
                          static_cast<QWidget*>(Edit3)})
        Anchor(*wide, {0, 0, 1, 0});

    // The numbers are results: they can be selected and copied, not changed.
    for (QLineEdit* result : {Edit4, Edit5, Edit2, Edit3, Edit1}) result->setReadOnly(true);

    services_.BindClick(*Button1, [this] { Button1Click(); });
    services_.BindClick(*UseKeyButton, [this] { UseKeyClick(); });
}

std::vector<QWidget*> KeyPage::TabOrder() const {
    // Reading order: the counts, the button they feed, "Use this key", then
    // the primes and the key numbers from the top.
    return {ComboBox1, ComboBox2, Button1, UseKeyButton, Edit4, Edit5, Edit2, Edit3, Edit1};
}

void KeyPage::Button1Click() {
    const std::optional<int> count1 = DigitCount(services_, *ComboBox1);
    if (!count1) return;
    const std::optional<int> count2 = DigitCount(services_, *ComboBox2);
    if (!count2) return;

    KeyCreation creation;
    // The working is kept only while the working window is open: recording
    // it adds a measurable share to the primality tests' time.
    auto working = keep_working_ ? std::make_shared<KeyWorking>() : nullptr;
    std::chrono::steady_clock::duration elapsed{};
    Platform& platform = services_.platform();
    const bool done = services_.RunLongWork(
        tr("鍵を作成しています。"), WorkUnit::kCandidates, [&](Progress& progress) {
            AttemptTimer timer(platform, progress);
            creation = working ? CreateKeyPairWithWorking(*count1, *count2, timer, &progress, *working)
                               : CreateKeyPair(*count1, *count2, timer, &progress);
            elapsed = platform.SteadyNow() - timer.FinalStart();
        });
    if (!done) return;
    if (creation.status != KeyStatus::kCreated) throw HandlerError(DigitCountMessage());

    const KeyPair& key = creation.key;
    ShowSeconds(*Edit10, elapsed);
    SetCaption(*Label41, tr("%1bits").arg(key.e_bits));
    SetCaption(*Label42, tr("%1bits").arg(key.n_bits));
    SetCaption(*Label43, tr("%1bits").arg(key.d_bits));
    const auto show = [](QLineEdit* box, const DigitString& number) {
        box->setText(QString::fromStdString(ReverseText(number)));
    };
    show(Edit4, key.p);
    show(Edit5, key.q);
    show(Edit1, key.d);
    show(Edit2, key.e);
    show(Edit3, key.n);
    key_ = key;
    working_ = std::move(working);
    UseKeyButton->setEnabled(true);
    SaveKeyFile();
}

void KeyPage::UseKeyClick() {
    if (key_ && key_user_) key_user_(*key_);
}

void KeyPage::SaveKeyFile() {
    if (!key_) return;
    // The key file holds the private number: only its owner may read it.
    const std::string bytes = KeyFileBytes(*key_);
    services_.SaveWithDialog({tr("鍵情報を保存します。"), tr("鍵情報は"),
                              tr("鍵情報を保存しないと復号化するときに困るよ。")},
                             QByteArray::fromStdString(bytes), FileForm::kRawBytes, fileio::kOwnerOnlyFile);
}

}  // namespace veltrim
