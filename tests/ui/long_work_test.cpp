// Long work through the pages: progress reported to the end, a cancel that
// leaves the page as it was, results over the display limit shown in part,
// the real progress dialog, and the key seconds of the final attempt only.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <thread>

#include "cipher/cipher.h"
#include "keys/key_pair.h"
#include "tests/ui/window_fixture.h"
#include "ui/Unit1.h"
#include "ui/calc_page.h"
#include "ui/cipher_pages.h"
#include "ui/display_text.h"
#include "ui/key_page.h"
#include "ui/long_work.h"
#include "ui/qt_platform.h"

namespace veltrim {
namespace {

using ::testing::ElementsAre;

// 667 = 23 * 29; records of at most 3 digits, 4 bytes each.
constexpr const char* kE = "13";
constexpr const char* kN = "667";
// 13 × 237 = 3081 = 5 × 616 + 1, where 616 = 22 × 28. So kD undoes kE modulo kN.
constexpr const char* kD = "237";

// Seeded from gtest's random seed, so a failing run can be repeated with the same
// --gtest_random_seed. Each byte is the low 8 bits of one mt19937 output.
QByteArray RandomBytes(qsizetype size) {
    std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
    QByteArray bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Encrypts through the core directly, giving the bytes the pages must produce and save. It
// dereferences the checked key, so it relies on 13/667 passing CheckKey.
QByteArray CipherOf(const QByteArray& plain) {
    const CipherKey key = *CheckKey(kE, kN, Direction::kEncrypt).key;
    return QByteArray::fromStdString(Encrypt({plain.constData(), std::size_t(plain.size())}, key).bytes);
}

class LongWorkTest : public WindowFixture {
protected:
    // References into the fixture's window, so every test works on the same pages as `platform`.
    EncryptPage& enc = *form.TabSheet2;
    DecryptPage& dec = *form.TabSheet3;

    // Scripts the open dialog's answer, then drops the events of choosing, so a caller's
    // expectations see only what follows.
    void Choose(QPushButton* button, const QString& path) {
        platform.open_answers = {path};
        button->click();
        platform.TakeEvents();
    }
    // Fills both key boxes and scripts the save dialog's answer before the click. The run's events
    // are left for the caller to check.
    void Run(QLineEdit* key1, QLineEdit* key2, const char* a, const char* b, QPushButton* button,
             const QString& save_to) {
        key1->setText(QString::fromLatin1(a));
        key2->setText(QString::fromLatin1(b));
        platform.save_answers = {save_to};
        button->click();
    }
};

// Reports counted in bytes, never going back, the last one the whole input.
void ExpectReportedToTheEnd(const ProgressRun& run, const char* what, qsizetype size) {
    // Each report is a (done, total) pair. Total must stay the input size, done must never
    // decrease, and the last done must equal the size. At least two reports are required, so a
    // lone final report can't pass.
    EXPECT_EQ(run.what, QString::fromUtf8(what));
    EXPECT_EQ(run.unit, WorkUnit::kBytes);
    ASSERT_GE(run.reports.size(), 2u);
    for (std::size_t i = 0; i < run.reports.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(run.reports[i - 1].first, run.reports[i].first) << i;
        }
        EXPECT_EQ(run.reports[i].second, std::uint64_t(size)) << i;
    }
    EXPECT_EQ(run.reports.back().first, std::uint64_t(size));
}

TEST_F(LongWorkTest, LargeFileBothWaysReportsProgressAndSavesWholeResults) {
    // 200 KB of plain bytes make about 800 KB of cipher text, over the display limit.
    const QByteArray plain = RandomBytes(200 * 1024);
    const QByteArray cipher = CipherOf(plain);
    // Guards the premise: below kShowLimit the page would show the whole text and the part-display
    // checks would mean nothing.
    ASSERT_GT(cipher.size(), kShowLimit);

    Choose(enc.Button2, Write("big.bin", plain));
    Run(enc.Edit8, enc.Edit9, kE, kN, enc.Button3, Path("big.cipher"));
    // Progress runs accumulate across clicks: encryption comes first, then saving.
    ASSERT_EQ(platform.progress_runs.size(), 2u);
    ExpectReportedToTheEnd(platform.progress_runs[0], "暗号化しています。", plain.size());
    ExpectReportedToTheEnd(platform.progress_runs[1], "保存しています。", cipher.size());
    EXPECT_EQ(Read(Path("big.cipher")), cipher);
    // Shown in part: the note, then the beginning in pieces of 3000 characters.
    const QStringList shown = enc.RichEdit2->toPlainText().split(u'\n');
    EXPECT_EQ(shown[0], CutNote(kShowLimit, cipher.size()));
    EXPECT_EQ(shown.mid(1).join(QString()), QString::fromLatin1(cipher.left(kShowLimit)));

    Choose(dec.Button4, Path("big.cipher"));
    Run(dec.Edit6, dec.Edit7, kD, kN, dec.Button5, Path("big.out"));
    // Decryption appends its two runs, at indices 2 and 3, after the encryption's.
    ASSERT_EQ(platform.progress_runs.size(), 4u);
    ExpectReportedToTheEnd(platform.progress_runs[2], "復号化しています。", cipher.size());
    ExpectReportedToTheEnd(platform.progress_runs[3], "保存しています。", plain.size());
    EXPECT_EQ(Read(Path("big.out")), plain);
}

TEST_F(LongWorkTest, CancelPartWayLeavesThePageAndTheFilesAsTheyWere) {
    // A former result on both pages, which the cancelled clicks must keep.
    Choose(enc.Button2, Write("hi.txt", "Hi"));
    Run(enc.Edit8, enc.Edit9, kE, kN, enc.Button3, Path("hi.cipher"));
    Choose(dec.Button4, Path("hi.cipher"));
    Run(dec.Edit6, dec.Edit7, kD, kN, dec.Button5, Path("hi.out"));
    // Replaces the measured seconds with values no run would write, so any overwrite by a
    // cancelled run shows up.
    enc.Edit11->setText(QStringLiteral("1.5"));
    dec.Edit12->setText(QStringLiteral("2.5"));
    platform.TakeEvents();

    // 600 KB of plain bytes; about 2.4 MB of cipher text, decrypted in 1 MB slices.
    const QByteArray plain = RandomBytes(600 * 1024);
    // Per-page widgets and inputs. The decryption row's input is the cipher of the same plain
    // bytes, so both rows cover the same amount of work.
    const struct {
        const char* what;
        QPushButton *choose, *run;
        QLineEdit *key1, *key2, *seconds;
        QPlainTextEdit* result;
        QLabel* path;
        const char *key, *file;
        QByteArray input;
    } rows[] = {
        {"encryption", enc.Button2, enc.Button3, enc.Edit8, enc.Edit9, enc.Edit11, enc.RichEdit2, enc.Label36, kE,
         "big.bin", plain},
        {"decryption", dec.Button4, dec.Button5, dec.Edit6, dec.Edit7, dec.Edit12, dec.RichEdit4, dec.Label39, kD,
         "big.cipher", CipherOf(plain)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Choose(row.choose, Write(row.file, row.input));
        // A snapshot of the page and the folder taken before the cancelled run, to compare with
        // afterwards.
        const QString result = row.result->toPlainText(), seconds = row.seconds->text(), path = row.path->text();
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        // Cleared so that index 0 below is this row's only run.
        platform.progress_runs.clear();

        platform.cancel_at = 1;  // at the first report past the start
        Run(row.key1, row.key2, row.key, kN, row.run, Path("new.out"));

        EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(WorkCancelledMessage())));
        ASSERT_EQ(platform.progress_runs.size(), 1u);
        // A last report with done below total proves the work stopped before the end.
        const auto [done, total] = platform.progress_runs[0].reports.back();
        EXPECT_LT(done, total);  // part-way
        EXPECT_EQ(row.result->toPlainText(), result);
        EXPECT_EQ(row.seconds->text(), seconds);
        EXPECT_EQ(row.path->text(), path);
        // The folder is unchanged, so neither new.out nor any partial file was created.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
        // The save answer was never used, because the run was cancelled before any save dialog, so
        // it is dropped before the next row.
        platform.save_answers.clear();
    }
    // The files from the earlier runs still hold their results.
    EXPECT_EQ(Read(Path("hi.cipher")), QByteArray("574138"));
    EXPECT_EQ(Read(Path("hi.out")), QByteArray("Hi"));
}

TEST_F(LongWorkTest, CancelledSaveWritesNothingAndKeepsTheFormerFile) {
    const QByteArray plain = RandomBytes(5'000'000);  // 20 MB of cipher text, saved in 16 MB slices
    Choose(enc.Button2, Write("big.bin", plain));
    const QString target = Write("old.cipher", "old");
    // cancel_skip lets the first progress run (encryption) finish. cancel_at then cancels the next
    // run, the save, at its report 1.
    platform.cancel_skip = 1;  // the encryption runs; the saving is cancelled
    platform.cancel_at = 1;
    Run(enc.Edit8, enc.Edit9, kE, kN, enc.Button3, target);
    // The events are the notice before saving, the save dialog, and then the cancelled message.
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(QStringLiteral("暗号化されたデータを保存します。")), "save",
                                                   Message(WorkCancelledMessage())));
    ASSERT_EQ(platform.progress_runs.size(), 2u);
    EXPECT_EQ(platform.progress_runs[1].what, QStringLiteral("保存しています。"));
    EXPECT_EQ(Read(target), QByteArray("old"));
    // Only the two written files are present, so no temporary or partial file is left beside the
    // target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"big.bin", "old.cipher"}));
    EXPECT_FALSE(enc.RichEdit2->toPlainText().isEmpty());  // shown before the save, as with a cancelled dialog
}

TEST_F(LongWorkTest, CancelledCalculationLeavesItsGroupAsItWas) {
    CalcPage& calc = *form.TabSheet4;
    // A first division of 100 by 7 gives a result to snapshot.
    calc.Memo10->setPlainText(QStringLiteral("100"));
    calc.Memo11->setPlainText(QStringLiteral("7"));
    calc.Button9->click();
    const QString quotient = calc.Memo12->toPlainText(), remainder = calc.Memo13->toPlainText();
    const QString count = calc.Label33->text();

    // A long division, cancelled: it stops at its next stop check.
    calc.Memo10->setPlainText(QString(200'000, u'7'));
    calc.Memo11->setPlainText(QString(70'000, u'3'));
    // Cancels at the very first check. The division reports with kNone, so it has no counts.
    platform.cancel_at = 0;
    calc.Button9->click();
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(WorkCancelledMessage())));
    EXPECT_EQ(platform.progress_runs.back().what, QStringLiteral("計算しています。"));
    EXPECT_EQ(platform.progress_runs.back().unit, WorkUnit::kNone);
    EXPECT_EQ(calc.Memo12->toPlainText(), quotient);
    EXPECT_EQ(calc.Memo13->toPlainText(), remainder);
    EXPECT_EQ(calc.Label33->text(), count);

    // The next click works as ever.
    calc.Memo10->setPlainText(QStringLiteral("100"));
    calc.Memo11->setPlainText(QStringLiteral("8"));
    calc.Button9->click();
    EXPECT_EQ(calc.Memo12->toPlainText(), QStringLiteral("12"));
    EXPECT_EQ(calc.Memo13->toPlainText(), QStringLiteral("4"));
}

// From this second, the first 3/3-digit attempt is abandoned (13 divides phi).
constexpr std::int64_t kAbandoningSecond = 1'000'000'001;

TEST_F(LongWorkTest, KeySecondsCoverTheFinalAttemptOnly) {
    // Confirms that the start second is one where key creation needs a second attempt, so the page
    // test below really has an abandoned attempt.
    SteppingClock check(kAbandoningSecond);
    ASSERT_EQ(CreateKeyPair(3, 3, check).attempts, 2);

    KeyPage& keys = *form.TabSheet1;
    // Starts the page's clock at the same second. The 10 s of waiting must not count either, so
    // the seconds box shows 0.
    platform.clock.Restart(kAbandoningSecond);
    platform.wait_cost = std::chrono::seconds(10);  // the wait for the clock, which is not counted
    // A single empty answer for the save dialog that follows key creation.
    platform.save_answers = {QString()};
    keys.Button1->click();
    EXPECT_FALSE(keys.Edit3->text().isEmpty());
    EXPECT_EQ(keys.Edit10->text(), QStringLiteral("0"));
    ASSERT_EQ(platform.progress_runs.size(), 1u);
    EXPECT_EQ(platform.progress_runs[0].what, QStringLiteral("鍵を作成しています。"));
    EXPECT_EQ(platform.progress_runs[0].unit, WorkUnit::kCandidates);
    // Exactly one wait was announced, and it was announced as waiting.
    EXPECT_THAT(platform.waits_said, ElementsAre(true));  // the dialog says it waits for the next second
}

TEST_F(LongWorkTest, CancelledKeyCreationShowsAndSavesNothing) {
    KeyPage& keys = *form.TabSheet1;
    // Cancels at the first report. Every result box and the label stay empty.
    platform.cancel_at = 0;
    keys.Button1->click();
    EXPECT_THAT(platform.TakeEvents(), ElementsAre(Message(WorkCancelledMessage())));
    for (const QLineEdit* box : {keys.Edit1, keys.Edit2, keys.Edit3, keys.Edit4, keys.Edit5, keys.Edit10})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(keys.Label42->text().isEmpty());
}

TEST(LongWorkRunner, AnErrorInTheWorkIsThrownOnTheCallingThread) {
    ScriptedPlatform platform;
    LongWorkRunner runner;
    std::thread::id worker;
    // The body throws on the worker thread, and Run must rethrow the same type on the caller. The
    // worker's id, compared below, proves the body ran elsewhere.
    EXPECT_THROW(runner.Run(platform, nullptr, QStringLiteral("x"), WorkUnit::kNone,
                            [&worker](Progress&) {
                                worker = std::this_thread::get_id();
                                throw std::length_error("too long");
                            }),
                 std::length_error);
    EXPECT_NE(worker, std::this_thread::get_id());
}

// The label is the `what` text, then a newline, then the count with thousands separators and its
// unit.
TEST(ProgressText, SaysWhatAndHowFar) {
    LongWork bytes(QStringLiteral("暗号化しています。"), WorkUnit::kBytes, [](Progress&) {});
    bytes.Report(1'048'576, 10'485'760);
    EXPECT_EQ(ProgressText(bytes), QStringLiteral("暗号化しています。\n1,048,576 / 10,485,760 バイト"));
    LongWork candidates(QStringLiteral("鍵を作成しています。"), WorkUnit::kCandidates, [](Progress&) {});
    // The total is 0 here, and the candidate line shows only the done count.
    candidates.Report(1234, 0);
    EXPECT_EQ(ProgressText(candidates), QStringLiteral("鍵を作成しています。\n素数でなかった候補：1,234 個"));
    // The waiting line goes between `what` and the count.
    candidates.SetWaitingForClock(true);
    EXPECT_EQ(ProgressText(candidates),
              QStringLiteral("鍵を作成しています。\n時計が次の1秒に進むのを待っています。\n素数でなかった候補：1,234 個"));
    LongWork none(QStringLiteral("計算しています。"), WorkUnit::kNone, [](Progress&) {});
    // kNone shows the `what` text alone.
    EXPECT_EQ(ProgressText(none), QStringLiteral("計算しています。"));
}

// Calls `act` with the progress dialog once it is shown; gives up after 5 s.
void WhenProgressShows(std::function<void(QProgressDialog&)> act) {
    // The timer is heap-allocated and removed with deleteLater once it stops. It fires only while
    // Run spins the event loop, which these tests rely on.
    auto* poll = new QTimer;
    poll->setInterval(10);
    const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // `act` is captured by value, so it outlives the caller's std::function. It is called at most
    // once, after which the poll stops.
    QObject::connect(poll, &QTimer::timeout, [poll, act, given_up] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr && std::chrono::steady_clock::now() < given_up) return;
        poll->stop();
        poll->deleteLater();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no progress dialog came up";
            return;
        }
        act(*dialog);
    });
    poll->start();
}

// Work of `steps` reports 5 ms apart, counted in bytes; stops when told to.
LongWork::Body Steps(int steps) {
    // Reports i of steps before each 5 ms sleep and returns as soon as Report says stop. 100,000
    // steps would take about 500 s, so only a cancel ends that run in time.
    return [steps](Progress& progress) {
        for (int i = 0; i < steps; ++i) {
            if (!progress.Report(std::uint64_t(i), std::uint64_t(steps))) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
}

TEST(ProgressDialog, CancelStopsTheWork) {
    const struct {
        const char* what;
        void (*act)(QProgressDialog&);
    } rows[] = {
        {"the Cancel button", [](QProgressDialog& dialog) { dialog.findChild<QPushButton*>()->click(); }},
        {"the dialog closed", [](QProgressDialog& dialog) { dialog.close(); }},
        {"the dialog reset", [](QProgressDialog& dialog) { dialog.cancel(); }},
        {"Escape", [](QProgressDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
    };
    // Each row gets a fresh platform and runner. Run returns false when cancelled, and the label
    // must still read the `what` text and the byte total.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QtPlatform platform;
        LongWorkRunner runner;
        QString label;
        WhenProgressShows([&label, &row](QProgressDialog& dialog) {
            label = dialog.labelText();
            row.act(dialog);
        });
        EXPECT_FALSE(
            runner.Run(platform, nullptr, QStringLiteral("暗号化しています。"), WorkUnit::kBytes, Steps(100'000)));
        EXPECT_TRUE(label.startsWith(QStringLiteral("暗号化しています。\n"))) << label.toStdString();
        EXPECT_TRUE(label.endsWith(QStringLiteral(" / 100,000 バイト"))) << label.toStdString();
    }
}

TEST(ProgressDialog, EnterDoesNotCancel) {
    QtPlatform platform;
    LongWorkRunner runner;
    bool default_button = true;
    WhenProgressShows([&default_button](QProgressDialog& dialog) {
        const auto* cancel = dialog.findChild<QPushButton*>();
        // If the Cancel button were the default or auto-default, Return or Enter would press it.
        // The work must finish, so Run returns true.
        default_button = cancel->isDefault() || cancel->autoDefault();
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_Enter);
    });
    EXPECT_TRUE(runner.Run(platform, nullptr, QStringLiteral("復号化しています。"), WorkUnit::kBytes, Steps(200)));
    EXPECT_FALSE(default_button);
}

TEST(ProgressDialog, ClosesItselfWhenTheWorkEnds) {
    QtPlatform platform;
    LongWorkRunner runner;
    bool shown = false;
    // The dialog appears only after a delay, so the work must last longer than that for `shown` to
    // become true.
    WhenProgressShows([&shown](QProgressDialog&) { shown = true; });
    // About a second, longer than the time without a dialog.
    EXPECT_TRUE(runner.Run(platform, nullptr, QStringLiteral("復号化しています。"), WorkUnit::kBytes, Steps(200)));
    EXPECT_TRUE(shown);
    // After Run returns, no modal dialog is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace veltrim
