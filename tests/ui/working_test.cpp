// The working window: it lays out the working of the run each page just did
// (the key's table gives the key's d, the records are the cipher file's), the
// practice hides and checks answers, a broken key's table, the size chart
// from fixed points, and every text of it in English too.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "factor/break_time_fit.h"
#include "tests/ui/window_fixture.h"
#include "ui/break_key_dialog.h"
#include "ui/cipher_pages.h"
#include "ui/key_page.h"
#include "ui/language.h"
#include "ui/page_services.h"
#include "ui/sieve_picture.h"
#include "ui/size_chart.h"
#include "ui/working_view.h"

#ifndef VELTRIM_QM_DIR
#error "VELTRIM_QM_DIR names the folder of the built translation files"
#endif

namespace veltrim {
namespace {

using u64 = std::uint64_t;
__extension__ using u128 = unsigned __int128;

u64 ToU64(const DigitString& stored) { return std::stoull(ReverseText(stored)); }

u64 PowMod(u64 base, u64 exponent, u64 m) {
    u128 result = 1, b = base % m;
    for (; exponent != 0; exponent >>= 1, b = b * b % m)
        if (exponent & 1) result = result * b % m;
    return static_cast<u64>(result);
}

// The strong probable-prime test of `n` (odd, > 3) to base `a`.
bool PassesBase(u64 n, u64 a) {
    u64 d = n - 1;
    int s = 0;
    for (; d % 2 == 0; d /= 2) ++s;
    u128 x = PowMod(a, d, n);
    if (x == 1 || x == n - 1) return true;
    for (int i = 1; i < s; ++i) {
        x = x * x % n;
        if (x == n - 1) return true;
    }
    return false;
}

bool IsPrime(u64 n) {
    if (n < 2) return false;
    for (u64 f = 2; f * f <= n; ++f)
        if (n % f == 0) return false;
    return true;
}

// The plain text of a view, without the places where long numbers may wrap.
QString Shown(const QTextBrowser* browser) { return browser->toPlainText().remove(QChar(0x200B)); }

class WorkingTest : public WindowFixture {
protected:
    WorkingWindow& view = *form.Working1;
    KeyPage& keys = *form.TabSheet1;

    void SetUp() override {
        form.ShowWorking1->trigger();
        ASSERT_TRUE(view.isVisible());
    }
    // A key of an 8-digit and a 9-digit prime from the scripted clock, not saved.
    void MakeKey() {
        keys.ComboBox1->setCurrentIndex(keys.ComboBox1->findText(QStringLiteral("8")));
        keys.ComboBox2->setCurrentIndex(keys.ComboBox2->findText(QStringLiteral("9")));
        platform.save_answers = {QString()};
        keys.Button1->click();
        platform.TakeEvents();
    }
    // Encrypts `plain` with e and n into cipher.txt, then decrypts that with d.
    void Exchange(const QByteArray& plain, const char* e, const char* n, const char* d) {
        platform.open_answers = {Write("plain.txt", plain)};
        form.TabSheet2->Button2->click();
        form.TabSheet2->Edit8->setText(QString::fromLatin1(e));
        form.TabSheet2->Edit9->setText(QString::fromLatin1(n));
        platform.save_answers = {Path("cipher.txt")};
        form.TabSheet2->Button3->click();
        if (d == nullptr) return;
        platform.open_answers = {Path("cipher.txt")};
        form.TabSheet3->Button4->click();
        form.TabSheet3->Edit6->setText(QString::fromLatin1(d));
        form.TabSheet3->Edit7->setText(QString::fromLatin1(n));
        platform.save_answers = {Path("plain.out")};
        form.TabSheet3->Button5->click();
        platform.TakeEvents();
    }
};

TEST_F(WorkingTest, KeyCreationIsTheWorkingOfTheKeyOnThePage) {
    MakeKey();
    ASSERT_NE(keys.Working(), nullptr);
    const KeyWorking& working = *keys.Working();
    ASSERT_FALSE(working.attempts.empty());
    EXPECT_EQ(working.attempts.front().reading, 1'000'000'000);  // the scripted clock's second

    // The primes searched for are the page's, and every candidate is what the
    // working says of it, by a calculation of this test's own.
    const AttemptWorking& made = working.attempts.back();
    EXPECT_EQ(QString::fromStdString(ReverseText(made.p.accepted.value)), keys.Edit4->text());
    EXPECT_EQ(QString::fromStdString(ReverseText(made.q.accepted.value)), keys.Edit5->text());
    for (const PrimeSearchWorking* search : {&made.p, &made.q}) {
        const u64 prime = ToU64(search->accepted.value);
        EXPECT_TRUE(IsPrime(prime));
        EXPECT_EQ(search->accepted.bases.size(), 10u);
        for (int base : search->accepted.bases) EXPECT_TRUE(PassesBase(prime, static_cast<u64>(base)));
        EXPECT_EQ(search->sample.size(), std::min<u64>(search->rejected, PrimeSearchWorking::kSampleSize));
        for (const CandidateWorking& c : search->sample) {
            const u64 value = ToU64(c.value);
            SCOPED_TRACE(value);
            EXPECT_LT(value, prime);
            for (std::size_t i = 0; i + 1 < c.bases.size(); ++i) EXPECT_TRUE(PassesBase(value, u64(c.bases[i])));
            if (c.passed) continue;
            EXPECT_FALSE(IsPrime(value));
            EXPECT_FALSE(PassesBase(value, static_cast<u64>(c.bases.back())));
            u64 smallest = 0;
            for (u64 f = 3; f < 100 && smallest == 0; f += 2)
                if (IsPrime(f) && value % f == 0) smallest = f;
            EXPECT_EQ(u64(c.small_factor), smallest);
        }
    }

    // The table: the remainders of phi and 13 by Euclid, its t the key's d.
    const u64 p = ToU64(made.p.accepted.value), q = ToU64(made.q.accepted.value), phi = (p - 1) * (q - 1);
    EXPECT_EQ(ToU64(working.phi), phi);
    std::vector<u64> remainders = {phi, 13};
    while (remainders.back() != 0) remainders.push_back(remainders[remainders.size() - 2] % remainders.back());
    remainders.pop_back();
    ASSERT_EQ(working.table.rows.size(), remainders.size());
    for (std::size_t i = 0; i < remainders.size(); ++i) EXPECT_EQ(ToU64(working.table.rows[i].remainder), remainders[i]);
    const u64 d = keys.Edit1->text().toULongLong();
    EXPECT_EQ(ToU64(working.table.inverse), d);
    EXPECT_EQ(static_cast<u64>(u128(13) * d % phi), 1u);

    // The view shows those numbers.
    const QString text = Shown(view.KeyText);
    for (const QString& number : {keys.Edit1->text(), keys.Edit3->text(), QString::number(phi)})
        EXPECT_TRUE(text.contains(number)) << number.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("（鍵の d と同じです）")));
}

// The working is kept only while the window is open, where it can be seen.
TEST_F(WorkingTest, AKeyMadeWhileTheWindowIsClosedKeepsNoWorking) {
    view.hide();
    MakeKey();
    EXPECT_EQ(keys.Working(), nullptr);
    form.ShowWorking1->trigger();
    EXPECT_TRUE(Shown(view.KeyText).contains(QStringLiteral("この窓を閉じていた間に作られました"))) << Shown(view.KeyText).toStdString();
    MakeKey();
    ASSERT_NE(keys.Working(), nullptr);
    EXPECT_TRUE(Shown(view.KeyText).contains(keys.Edit1->text()));
}

TEST_F(WorkingTest, RecordsShownAreTheCipherFilesRecords) {
    const QByteArray plain("Hello, working view!");
    Exchange(plain, "13", "667", "237");
    const QByteArray cipher = Read(Path("cipher.txt"));
    ASSERT_NE(view.EncryptWorking(), nullptr);
    ASSERT_NE(view.DecryptWorking(), nullptr);
    for (const CipherWorking* working : {view.EncryptWorking(), view.DecryptWorking()}) {
        ASSERT_EQ(working->records.size(), WorkingWindow::kFirstRecords);
        for (const RecordWorking& r : working->records) {
            EXPECT_EQ(cipher.mid(qsizetype(r.cipher_offset), qsizetype(r.record.size())).toStdString(), r.record);
            EXPECT_EQ(r.byte, static_cast<unsigned char>(plain[qsizetype(r.index)]));
            EXPECT_TRUE(r.agrees);
        }
    }
    EXPECT_TRUE(Shown(view.EncryptText).contains(QStringLiteral("m = 72 'H'")));
    EXPECT_TRUE(Shown(view.DecryptText).contains(QStringLiteral("m = 72 'H'")));

    // A record picked by its offset joins the first ones; one past the end is said to be missing.
    view.EncryptOffset->setText(QStringLiteral("15"));
    view.EncryptPick->click();
    ASSERT_EQ(view.EncryptWorking()->records.back().index, 15u);
    const RecordWorking& picked = view.EncryptWorking()->records.back();
    EXPECT_EQ(cipher.mid(qsizetype(picked.cipher_offset), qsizetype(picked.record.size())).toStdString(), picked.record);
    EXPECT_TRUE(Shown(view.EncryptText).contains(QStringLiteral("m = 118 'v'")));
    view.DecryptOffset->setText(QStringLiteral("20"));
    view.DecryptPick->click();
    EXPECT_TRUE(Shown(view.DecryptText).contains(QStringLiteral("位置 20 のレコードはありません。")));
}

TEST_F(WorkingTest, AModulusAbove255ToThe13thIsSaidToLeaveTheCipherReadable) {
    // 10^32 + 1 > 255^13: no power is ever reduced.
    Exchange("AB", "13", "100000000000000000000000000000001", nullptr);
    ASSERT_NE(view.EncryptWorking(), nullptr);
    EXPECT_TRUE(view.EncryptWorking()->never_reduced);
    EXPECT_TRUE(Shown(view.EncryptText).contains(QStringLiteral("この鍵の暗号文は、だれでも読めます。")));
}

TEST_F(WorkingTest, PracticeHidesAnswersUntilTypedOrShown) {
    MakeKey();
    const QString n = keys.Edit3->text(), d = keys.Edit1->text();
    const QString phi = QString::fromStdString(ReverseText(keys.Working()->phi));
    view.Practice->setChecked(true);
    PracticeBox& box = *view.KeyPractice;
    ASSERT_TRUE(box.isVisible());
    for (const QString& hidden : {n, phi, d}) EXPECT_FALSE(Shown(view.KeyText).contains(hidden)) << hidden.toStdString();

    // n: a wrong answer is told how far it is right; a right one, typed with
    // spaces and full-width digits, shows n.
    QString wrong = n;
    wrong[3] = wrong[3] == u'1' ? u'2' : u'1';
    box.AnswerBox(0)->setText(wrong);
    EXPECT_EQ(box.Check(0).verdict, AnswerVerdict::kWrong);
    EXPECT_EQ(box.Verdict(0)->text(), QStringLiteral("違います。桁数は合っていて、上から3桁が合っています。"));
    EXPECT_FALSE(Shown(view.KeyText).contains(n));
    QString typed = QStringLiteral(" ") + n.left(4) + QStringLiteral("　");
    for (QChar c : n.mid(4)) typed += QChar(c.unicode() - u'0' + 0xFF10);
    box.AnswerBox(0)->setText(typed);
    EXPECT_EQ(box.Check(0).verdict, AnswerVerdict::kRight);
    EXPECT_EQ(box.Verdict(0)->text(), QStringLiteral("正解です。"));
    EXPECT_TRUE(Shown(view.KeyText).contains(n));

    // phi shown: the table appears, but its last t and d stay hidden.
    EXPECT_FALSE(Shown(view.KeyText).contains(QStringLiteral("余り")));
    box.Reveal(1);
    EXPECT_EQ(box.AnswerBox(1)->text(), phi);
    EXPECT_TRUE(Shown(view.KeyText).contains(QStringLiteral("余り")));
    EXPECT_FALSE(Shown(view.KeyText).contains(d));
    box.AnswerBox(2)->setText(d);
    box.Check(2);
    EXPECT_TRUE(Shown(view.KeyText).contains(d));

    // The first record's cipher value on the encryption tab.
    Exchange("Hi", "13", "667", nullptr);
    ASSERT_NE(view.EncryptWorking(), nullptr);
    const QString c = QString::fromStdString(ReverseText(view.EncryptWorking()->records[0].power.result));
    EXPECT_TRUE(Shown(view.EncryptText).contains(QStringLiteral("c = ？")));
    view.EncryptPractice->Reveal(0);
    EXPECT_TRUE(Shown(view.EncryptText).contains(QStringLiteral("c = ") + c));

    // Practice off: everything shown, and on again everything hidden again.
    view.Practice->setChecked(false);
    EXPECT_FALSE(box.isVisible());
    view.Practice->setChecked(true);
    EXPECT_FALSE(Shown(view.KeyText).contains(d));
}

TEST_F(WorkingTest, ABrokenKeyShowsItsPrimesAndTable) {
    PageServices services{platform, form};
    BreakKeyDialog dialog(services, form);
    dialog.PublicKey1->setText(QStringLiteral("13"));
    dialog.PublicKey2->setText(QStringLiteral("667"));
    dialog.Break->click();
    const QString text = Shown(view.BreakText);
    EXPECT_TRUE(text.contains(QStringLiteral("p = 23、q = 29、p × q = 667"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("φ = (p − 1)(q − 1) = 22 × 28 = 616")));
    EXPECT_TRUE(text.contains(QStringLiteral("d = 237（鍵の d と同じです）")));
}

// A modulus the sieve splits: its relations are drawn as they are found,
// and the congruence of squares that split n is shown.
TEST_F(WorkingTest, TheSievesReportsAreKeptForThePicture) {
    PageServices services{platform, form};
    BreakKeyDialog dialog(services, form);
    dialog.PublicKey1->setText(QStringLiteral("13"));
    // 31415926535897932429 * 27182818284590452387
    dialog.PublicKey2->setText(QStringLiteral("853973422267356708801755307227067758023"));
    dialog.Break->click();
    ASSERT_FALSE(dialog.PrivateKey->toPlainText().isEmpty()) << ::testing::PrintToString(platform.events);
    ASSERT_NE(view.Sieve->Trace(), nullptr);
    EXPECT_TRUE(view.Sieve->Trace()->Finished());
    const std::vector<ProgressTrace::Sample> samples = view.Sieve->Trace()->Samples();
    ASSERT_FALSE(samples.empty());
    EXPECT_GT(samples.back().total, 0u);  // relations needed
    EXPECT_GT(samples.back().done, 0u);   // relations found
    for (std::size_t i = 1; i < samples.size(); ++i) EXPECT_GE(samples[i].seconds, samples[i - 1].seconds);
    const std::vector<ProgressTrace::StageMark> stages = view.Sieve->Trace()->Stages();
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front().stage, factor::FactorStage::kTrialDivision);
    EXPECT_EQ(stages.back().stage, factor::FactorStage::kQuadraticSieve);
    const QString text = Shown(view.BreakText);
    EXPECT_TRUE(text.contains(QStringLiteral("二次ふるい法"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("x² ≡ y² (mod n)")));
    EXPECT_TRUE(text.contains(QStringLiteral("gcd(x − y, n) = 27182818284590452387")) ||
                text.contains(QStringLiteral("gcd(x − y, n) = 31415926535897932429")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("（鍵の d と同じです）")));
    EXPECT_FALSE(view.Sieve->grab().isNull());
}

TEST_F(WorkingTest, SizeChartFromFixedPoints) {
    SizeChart& chart = *view.Chart;
    EXPECT_FALSE(chart.HasFit());
    EXPECT_TRUE(chart.FormulaText().contains(QStringLiteral("測る")));

    // Points on t = 1e-4 exp(0.5 x): the fit gives them back, and four lines
    // carry it on to 120, 155, 309 and 617 digits.
    std::vector<factor::BreakTimePoint> points;
    for (double digits : {20.0, 30.0, 40.0, 50.0}) points.push_back({digits, 1e-4 * std::exp(0.5 * factor::SieveSize(digits))});
    chart.SetPoints(points);
    ASSERT_TRUE(chart.HasFit());
    EXPECT_NEAR(chart.Fit().c, 0.5, 1e-9);
    const QString formula = chart.FormulaText();
    EXPECT_TRUE(formula.contains(QStringLiteral("t = 0.0001秒 × exp(0.500 × √(ln n · ln ln n))"))) << formula.toStdString();
    const QStringList lines = formula.split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("120桁（399ビット）: 約")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("617桁（2048ビット）: 約")));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("年")));

    // Drawn: measured points in blue, the extrapolation in red.
    chart.resize(560, 360);
    const QImage image = chart.grab().toImage();
    bool blue = false, red = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            blue = blue || color == QColor(0x1f, 0x5f, 0xbf);
            red = red || color == QColor(0xc0, 0x30, 0x20);
        }
    }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(red);

    // Points that fall as the keys grow make no curve.
    chart.SetPoints({{20, 1.0}, {40, 0.5}});
    EXPECT_FALSE(chart.HasFit());
    EXPECT_TRUE(chart.FormulaText().contains(QStringLiteral("曲線を当てはめられません")));
}

TEST_F(WorkingTest, AMeasurementCancelledKeepsTheChart) {
    platform.cancel_at = 0;
    view.Measure->click();
    EXPECT_EQ(platform.TakeEvents(), std::vector<std::string>{"message: " + WorkCancelledMessage().toStdString()});
    EXPECT_TRUE(view.Chart->Points().empty());
}

// Every text the working window makes is in English in the English window.
TEST(WorkingLanguageTest, TheWorkingInEnglishHasNoJapanese) {
    ASSERT_TRUE(InstallLanguage(kEnglish, {QStringLiteral(VELTRIM_QM_DIR)}));
    {
        QTemporaryDir dir;
        ScriptedPlatform platform;
        TForm1 form(platform);
        form.ShowWorking1->trigger();
        WorkingWindow& view = *form.Working1;
        const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF01}-\\x{FF5E}]"));
        const auto expect_english = [&](const QString& text) {
            EXPECT_FALSE(text.contains(japanese)) << text.toStdString();
        };
        expect_english(view.windowTitle());
        for (int i = 0; i < view.Tabs->count(); ++i) expect_english(view.Tabs->tabText(i));
        expect_english(Shown(view.KeyText));

        KeyPage& keys = *form.TabSheet1;
        keys.ComboBox1->setCurrentIndex(keys.ComboBox1->findText(QStringLiteral("8")));
        platform.save_answers = {QString()};
        keys.Button1->click();
        view.Practice->setChecked(true);
        view.KeyPractice->Reveal(1);
        view.KeyPractice->Check(0);
        expect_english(Shown(view.KeyText));
        expect_english(view.KeyPractice->Verdict(0)->text());
        expect_english(view.KeyPractice->Verdict(1)->text());
        view.Practice->setChecked(false);
        expect_english(Shown(view.KeyText));

        QFile plain(dir.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write("AB");
        plain.close();
        platform.open_answers = {plain.fileName()};
        form.TabSheet2->Button2->click();
        form.TabSheet2->Edit8->setText(QStringLiteral("13"));
        form.TabSheet2->Edit9->setText(QStringLiteral("100000000000000000000000000000001"));
        platform.save_answers = {QString()};
        form.TabSheet2->Button3->click();
        expect_english(Shown(view.EncryptText));

        PageServices services{platform, form};
        BreakKeyDialog dialog(services, form);
        dialog.PublicKey1->setText(QStringLiteral("13"));
        dialog.PublicKey2->setText(QStringLiteral("667"));
        dialog.Break->click();
        expect_english(Shown(view.BreakText));

        view.Chart->SetPoints({{20, 0.01}, {30, 0.1}, {40, 1}});
        expect_english(view.Chart->FormulaText());
    }
    InstallLanguage(kJapanese);
}

}  // namespace
}  // namespace veltrim
