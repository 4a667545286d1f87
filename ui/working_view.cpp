/*
 * Builds and fills the working window, which lays out the steps of what the main form's pages last
 * did, with one tab each for key creation, encryption, decryption, a broken key and the chart of
 * break times. Refresh reads the key page's working and the cipher pages' last runs from the form.
 * It recomputes the cipher working for the first records plus any picked offset, sets each tab's
 * practice questions, and renders the text through WorkingText. Each PracticeBox calls back
 * through on_change, so typing or revealing an answer re-renders only its own tab with the changed
 * hidden set. The key page is told to keep its working only while this window is shown, which is
 * why a key made while it was closed has no steps to show.
 */
#include "ui/working_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <utility>

#include "ui/Unit1.h"
#include "ui/cipher_pages.h"
#include "ui/key_page.h"
#include "ui/page_services.h"
#include "ui/sieve_picture.h"
#include "ui/size_chart.h"

namespace veltrim {
namespace {

// With links not opened, clicking a link in the rich text leaves the browser on the HTML this
// window set instead of navigating away.
QTextBrowser* MakeBrowser(QWidget* parent, const char* name) {
    auto* browser = new QTextBrowser(parent);
    browser->setObjectName(QString::fromLatin1(name));
    browser->setOpenLinks(false);
    return browser;
}

// Sets rich text keeping the place the reader scrolled to.
void SetHtml(QTextBrowser& browser, const QString& html) {
    // setHtml returns the view to the top, so the scroll position is saved first and restored
    // after. Re-rendering after an answer is revealed then does not jump. A position past the end
    // of shorter text is clamped by the scroll bar.
    const int at = browser.verticalScrollBar()->value();
    browser.setHtml(html);
    browser.verticalScrollBar()->setValue(at);
}

// Right, empty and non-numeric answers get their own messages. Only kWrong falls through to the
// digit report: with the count of digits right and 3 leading digits matching, it reads
// "違います。桁数は合っていて、上から3桁が合っています。".
QString VerdictText(const AnswerCheck& check) {
    switch (check.verdict) {
        case AnswerVerdict::kRight: return PracticeBox::tr("正解です。");
        case AnswerVerdict::kEmpty: return PracticeBox::tr("答えを入力してください。");
        case AnswerVerdict::kNotANumber: return PracticeBox::tr("数字だけで入力してください。");
        case AnswerVerdict::kWrong: break;
    }
    return check.digit_count_right
               ? PracticeBox::tr("違います。桁数は合っていて、上から%1桁が合っています。").arg(check.leading_digits_right)
               : PracticeBox::tr("違います。桁数が違います（上から%1桁が合っています）。").arg(check.leading_digits_right);
}

// Always gives records 0 to kFirstRecords-1, adding the pick only when it lies beyond them. With
// kFirstRecords 8, a pick of 20 gives 0..7 and 20, while a pick of 5 or none gives just 0..7.
std::vector<std::uint64_t> Indices(std::optional<std::uint64_t> pick) {
    std::vector<std::uint64_t> indices;
    for (std::uint64_t i = 0; i < WorkingWindow::kFirstRecords; ++i) indices.push_back(i);
    if (pick && *pick >= WorkingWindow::kFirstRecords) indices.push_back(*pick);
    return indices;
}

}  // namespace

// The box starts hidden and is shown only when the Practice check box is turned on.
PracticeBox::PracticeBox(QWidget* parent) : QWidget(parent), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(0, 0, 0, 0);
    setVisible(false);
}

// Deleting the old row widgets also removes them from the grid, so the rows are rebuilt from grid
// row 0. Each lambda captures its row index, which stays valid because rows_ is replaced whole on
// every call.
void PracticeBox::SetQuestions(std::vector<Question> questions) {
    for (Row& row : rows_) {
        for (QWidget* w : {static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.box),
                           static_cast<QWidget*>(row.check), static_cast<QWidget*>(row.show),
                           static_cast<QWidget*>(row.verdict)})
            delete w;
    }
    rows_.clear();
    for (Question& question : questions) {
        const int r = static_cast<int>(rows_.size());
        Row row;
        row.name = new QLabel(question.name + QStringLiteral(" ="), this);
        row.name->setTextFormat(Qt::PlainText);
        row.box = new QLineEdit(this);
        row.box->setObjectName(QStringLiteral("Answer%1").arg(r));
        row.check = new QPushButton(tr("答え合わせ"), this);
        row.show = new QPushButton(tr("答えを見る"), this);
        row.verdict = new QLabel(this);
        row.verdict->setTextFormat(Qt::PlainText);
        row.verdict->setWordWrap(true);
        row.verdict->setObjectName(QStringLiteral("Verdict%1").arg(r));
        row.question = std::move(question);
        grid_->addWidget(row.name, r, 0);
        grid_->addWidget(row.box, r, 1);
        grid_->addWidget(row.check, r, 2);
        grid_->addWidget(row.show, r, 3);
        grid_->addWidget(row.verdict, r, 4);
        const auto i = static_cast<std::size_t>(r);
        connect(row.check, &QPushButton::clicked, this, [this, i] { Check(i); });
        connect(row.box, &QLineEdit::returnPressed, this, [this, i] { Check(i); });
        connect(row.show, &QPushButton::clicked, this, [this, i] { Reveal(i); });
        rows_.push_back(std::move(row));
    }
    // The answer box and verdict columns take the spare width, and the name and buttons keep their
    // natural size.
    grid_->setColumnStretch(1, 1);
    grid_->setColumnStretch(4, 1);
    // Restart clears the boxes and calls on_change, so the tab is re-rendered with every new
    // answer hidden.
    Restart();
}

void PracticeBox::Restart() {
    for (Row& row : rows_) {
        row.revealed = false;
        row.box->clear();
        row.verdict->clear();
    }
    // on_change may be unset, for example before the window has wired the box to its tab.
    if (on_change) on_change();
}

// With the box not shown (practice off), nothing is hidden. isVisibleTo asks about the box
// relative to its page, so the answer holds even while the window itself is closed.
HiddenAnswers PracticeBox::Hidden() const {
    HiddenAnswers hidden;
    if (!isVisibleTo(parentWidget())) return hidden;
    for (const Row& row : rows_)
        if (!row.revealed) hidden.insert(row.question.answer);
    return hidden;
}

// Only a right answer reveals. A later wrong answer to an already revealed row changes the verdict
// but never hides the value again, and on_change fires only on the first reveal.
AnswerCheck PracticeBox::Check(std::size_t i) {
    Row& row = rows_[i];
    const AnswerCheck check = CheckTypedAnswer(row.box->text().toStdString(), row.question.value);
    row.verdict->setText(VerdictText(check));
    if (check.verdict == AnswerVerdict::kRight && !row.revealed) {
        row.revealed = true;
        if (on_change) on_change();
    }
    return check;
}

// Revealing fills the box and marks the row as revealed, notifying only if it was still hidden.
void PracticeBox::Reveal(std::size_t i) {
    Row& row = rows_[i];
    row.box->setText(QString::fromStdString(ReverseText(row.question.value)));
    row.verdict->setText(tr("答えを表示しました。"));
    if (!row.revealed) {
        row.revealed = true;
        if (on_change) on_change();
    }
}

WorkingWindow::WorkingWindow(TForm1& form, PageServices& services)
    : QWidget(&form, Qt::Window), form_(form), services_(services) {
    setObjectName(QStringLiteral("WorkingWindow"));
    setWindowTitle(tr("途中の計算"));
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 640);
    auto* layout = new QVBoxLayout(this);
    Practice = new QCheckBox(tr("練習: n、φ、d と最初のレコードの値を、答えるまで隠す"), this);
    Practice->setObjectName(QStringLiteral("Practice"));
    layout->addWidget(Practice);
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("WorkingTabs"));
    layout->addWidget(Tabs);

    // Creates a tab page with a vertical column and returns both, so each block below just adds
    // its widgets to the column.
    const auto tab = [this](const QString& caption) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        Tabs->addTab(page, caption);
        return std::pair{page, column};
    };

    {
        auto [page, column] = tab(tr("鍵の作成"));
        KeyPractice = new PracticeBox(page);
        KeyText = MakeBrowser(page, "KeyText");
        column->addWidget(KeyPractice);
        column->addWidget(KeyText);
        KeyPractice->on_change = [this] { ShowKey(); };
    }
    // One builder serves both cipher tabs. It stores its widgets in the encrypt or decrypt members
    // by the flag, and each callback carries the flag so it acts on its own tab.
    const auto cipher_tab = [&](const QString& caption, const char* name, bool encrypting) {
        auto [page, column] = tab(caption);
        auto* row = new QHBoxLayout;
        auto* offset_caption = new QLabel(tr("バイトの位置でレコードを選ぶ:"), page);
        offset_caption->setTextFormat(Qt::PlainText);
        row->addWidget(offset_caption);
        auto* offset = new QLineEdit(page);
        offset->setObjectName(QString::fromLatin1(encrypting ? "EncryptOffset" : "DecryptOffset"));
        offset->setMaximumWidth(120);
        row->addWidget(offset);
        auto* pick = new QPushButton(tr("表示"), page);
        row->addWidget(pick);
        row->addStretch(1);
        column->addLayout(row);
        auto* practice = new PracticeBox(page);
        column->addWidget(practice);
        QTextBrowser* text = MakeBrowser(page, name);
        column->addWidget(text);
        practice->on_change = [this, encrypting] { ShowCipher(encrypting); };
        connect(pick, &QPushButton::clicked, this, [this, encrypting] { PickRecord(encrypting); });
        connect(offset, &QLineEdit::returnPressed, this, [this, encrypting] { PickRecord(encrypting); });
        (encrypting ? EncryptOffset : DecryptOffset) = offset;
        (encrypting ? EncryptPick : DecryptPick) = pick;
        (encrypting ? EncryptPractice : DecryptPractice) = practice;
        (encrypting ? EncryptText : DecryptText) = text;
    };
    cipher_tab(tr("暗号化"), "EncryptText", true);
    cipher_tab(tr("復号化"), "DecryptText", false);
    {
        auto [page, column] = tab(tr("公開鍵を破る"));
        Sieve = new SievePicture(page);
        column->addWidget(Sieve);
        auto* about = new QLabel(tr("因数分解が報告する進み具合です。二次ふるい法では見つけた関係式の数と必要な数、"
                                    "楕円曲線法では終えた曲線の数と予定の数、ロー法では手順の数を報告します。") +
                                     tr("点線は、それぞれの方法が始まったところです。"),
                                 page);
        about->setTextFormat(Qt::PlainText);
        about->setWordWrap(true);
        column->addWidget(about);
        BreakText = MakeBrowser(page, "BreakText");
        column->addWidget(BreakText, 1);
    }
    {
        auto [page, column] = tab(tr("大きさが大切な理由"));
        Chart = new SizeChart(page);
        column->addWidget(Chart, 1);
        Formula = new QLabel(page);
        Formula->setObjectName(QStringLiteral("Formula"));
        Formula->setWordWrap(true);
        Formula->setTextFormat(Qt::PlainText);
        Formula->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(Formula);
        Measure = new QPushButton(tr("測る（約30秒）"), page);
        Measure->setObjectName(QStringLiteral("Measure"));
        column->addWidget(Measure, 0, Qt::AlignLeft);
        Formula->setText(Chart->FormulaText());
        // The measurement runs through the services' Guard rather than being called directly.
        connect(Measure, &QPushButton::clicked, this, [this] { services_.Guard([this] { MeasureClick(); }); });
    }

    // Turning practice on or off shows or hides all three boxes. Restart then re-renders each tab
    // through on_change, with or without the hidden values.
    connect(Practice, &QCheckBox::toggled, this, [this](bool on) {
        for (PracticeBox* box : {KeyPractice, EncryptPractice, DecryptPractice}) {
            box->setVisible(on);
            box->Restart();
        }
    });
    // Nothing has been taken in yet, so these show the placeholder text of each tab.
    ShowKey();
    ShowCipher(true);
    ShowCipher(false);
    ShowBreak();
}

WorkingWindow::~WorkingWindow() = default;

// The key page is asked to keep its working before Refresh, so a key made while the window is open
// can be shown.
void WorkingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    form_.TabSheet1->KeepWorking(true);
    Refresh();
}

void WorkingWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    form_.TabSheet1->KeepWorking(false);
}

// Does nothing while hidden; showEvent calls it again when the window opens.
void WorkingWindow::Refresh() {
    if (!isVisible()) return;
    // Runs are compared by pointer, so only a new working object from the key page counts as a
    // change. Questions are set only when a key exists as well, and the key text is then
    // re-rendered.
    if (form_.TabSheet1->Working() != key_working_) {
        key_working_ = form_.TabSheet1->Working();
        if (key_working_ && form_.TabSheet1->Key()) {
            KeyPractice->SetQuestions({{Answer::kN, QStringLiteral("n"), key_working_->n},
                                       {Answer::kPhi, QStringLiteral("φ"), key_working_->phi},
                                       {Answer::kD, QStringLiteral("d"), form_.TabSheet1->Key()->d}});
        }
        ShowKey();
    } else if (!key_working_) {
        ShowKey();  // a key made while the window was closed, or none
    }
    // A cipher run that differs from the one shown drops the old pick and working, then recomputes
    // the first records. The first-record question is asked only if record 0 exists, so empty
    // input gives no question. If the run became null, the tab falls back to its placeholder.
    for (const bool encrypting : {true, false}) {
        const std::shared_ptr<const CipherRunUsed>& run = encrypting ? form_.TabSheet2->LastRun() : form_.TabSheet3->LastRun();
        std::shared_ptr<const CipherRunUsed>& shown = encrypting ? encrypt_run_ : decrypt_run_;
        if (run == shown) continue;
        shown = run;
        (encrypting ? encrypt_pick_ : decrypt_pick_).reset();
        std::optional<CipherWorking>& working = encrypting ? encrypt_working_ : decrypt_working_;
        working.reset();
        if (run) {
            const std::vector<std::uint64_t> indices = Indices(std::nullopt);
            const std::string_view input(run->input);
            working = encrypting ? WorkEncryption(run->key, input, indices) : WorkDecryption(run->key, input, indices);
            std::vector<PracticeBox::Question> questions;
            if (!working->records.empty() && working->records[0].index == 0) {
                questions.push_back(encrypting ? PracticeBox::Question{Answer::kFirstRecord, tr("最初のレコードの c"),
                                                                       working->records[0].power.result}
                                               : PracticeBox::Question{Answer::kFirstRecord, tr("最初のバイト m"),
                                                                       working->records[0].power.result});
            }
            (encrypting ? EncryptPractice : DecryptPractice)->SetQuestions(std::move(questions));
        }
        ShowCipher(encrypting);
    }
}

// toULongLong rejects empty, signed or non-numeric text with a message. A valid offset is kept and
// the working is recomputed with the first records plus that one. The practice questions are not
// reset, so what is hidden stays as it was.
void WorkingWindow::PickRecord(bool encrypting) {
    QLineEdit* box = encrypting ? EncryptOffset : DecryptOffset;
    const std::shared_ptr<const CipherRunUsed>& run = encrypting ? encrypt_run_ : decrypt_run_;
    if (!run) return;
    bool number = false;
    const qulonglong offset = box->text().trimmed().toULongLong(&number);
    if (!number) {
        services_.ShowMessage(tr("バイトの位置は0以上の整数で入力してください。"));
        return;
    }
    (encrypting ? encrypt_pick_ : decrypt_pick_) = offset;
    const std::vector<std::uint64_t> indices = Indices(offset);
    const std::string_view input(run->input);
    (encrypting ? encrypt_working_ : decrypt_working_) =
        encrypting ? WorkEncryption(run->key, input, indices) : WorkDecryption(run->key, input, indices);
    ShowCipher(encrypting);
}

// Without the key page's working or its key, the text explains which case applies instead of
// showing steps.
void WorkingWindow::ShowKey() {
    const std::optional<KeyPair>& key = form_.TabSheet1->Key();
    if (!key_working_ || !key) {
        KeyText->setHtml(key ? tr("この鍵は、この窓を閉じていた間に作られました。手順を見るには、この窓を開いたまま鍵をもう一度作ってください。")
                             : tr("「Key creation」のページで鍵を作ると、その手順がここに表示されます。"));
        return;
    }
    SetHtml(*KeyText, WorkingText::KeyCreation(*key_working_, *key, KeyPractice->Hidden()));
}

void WorkingWindow::ShowCipher(bool encrypting) {
    QTextBrowser* text = encrypting ? EncryptText : DecryptText;
    const std::optional<CipherWorking>& working = encrypting ? encrypt_working_ : decrypt_working_;
    if (!working) {
        text->setHtml(encrypting ? tr("「Encryption」のページで暗号化すると、最初のレコードの手順がここに表示されます。")
                                 : tr("「Decryption」のページで復号化すると、最初のレコードの手順がここに表示されます。"));
        return;
    }
    const std::optional<std::uint64_t>& pick = encrypting ? encrypt_pick_ : decrypt_pick_;
    QString html = WorkingText::Cipher(*working, encrypting, (encrypting ? EncryptPractice : DecryptPractice)->Hidden());
    const auto has_pick = [&] {
        for (const RecordWorking& r : working->records)
            if (r.index == *pick) return true;
        return false;
    };
    // The note about a missing record is added only when a pick was made, no record has that index
    // and the working recorded no stop.
    if (pick && !has_pick() && working->stopped.empty()) {
        html += QStringLiteral("<p>") + tr("位置 %1 のレコードはありません。").arg(*pick) + QStringLiteral("</p>");
    }
    SetHtml(*text, html);
}

// A new trace is handed to the sieve picture so the break is drawn as it runs. The earlier broken
// key is dropped, and the break text shows a message until SetRecovery is called.
std::shared_ptr<ProgressTrace> WorkingWindow::StartBreakTrace() {
    auto trace = std::make_shared<ProgressTrace>();
    Sieve->Follow(trace);
    // The Break dialog keeps the window from input while it is open: show
    // the tab that follows the break.
    Tabs->setCurrentWidget(Sieve->parentWidget());
    broken_.reset();
    BreakText->setHtml(tr("公開鍵を破っています。終わると、p、q、φ と d を求める表がここに表示されます。"));
    return trace;
}

void WorkingWindow::SetRecovery(const DigitString& e, const DigitString& n, const factor::KeyRecovery& recovery) {
    // The table for d is built from the recovered p, q, e and d, so the broken key shows the same
    // kind of table as key creation.
    broken_ = Broken{e, n, recovery, PrivateExponentWorking(recovery.p, recovery.q, e, recovery.d)};
    ShowBreak();
}

void WorkingWindow::ShowBreak() {
    if (!broken_) {
        BreakText->setHtml(tr("「Tools」の「Break a public key…」で鍵を破ると、p、q、φ と d を求める表がここに表示されます。"));
        return;
    }
    SetHtml(*BreakText, WorkingText::Recovery(broken_->recovery, broken_->e, broken_->n, broken_->working));
}

// When no points come back, the chart and formula keep what they showed before.
void WorkingWindow::MeasureClick(double budget_seconds) {
    std::optional<std::vector<factor::BreakTimePoint>> points = MeasureBreakTimes(services_, budget_seconds);
    if (!points) return;
    Chart->SetPoints(std::move(*points));
    Formula->setText(Chart->FormulaText());
}

}  // namespace veltrim
