// Tools -> Break a public key: the menu opens the dialog; the dialog starts
// with the encryption page's public key, finds p, q and d from e and n and
// shows them whole, refuses keys that have none (showing the primes when
// there are two), and hands the key found to the decryption page.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include <string>
#include <vector>

#include "tests/ui/window_fixture.h"
#include "ui/break_key_dialog.h"
#include "ui/cipher_pages.h"
#include "ui/long_work.h"
#include "ui/page_services.h"

namespace veltrim {
namespace {

// The dialog over the window, with services of its own as the window's are.
class BreakKey : public WindowFixture {
protected:
    PageServices services{platform, form};
};

TEST_F(BreakKey, TheToolsMenuOpensTheDialog) {
    QAction* action = form.findChild<QAction*>(QStringLiteral("BreakKey1"));
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_EQ(platform.TakeEvents(), std::vector<std::string>{"modal: BreakKeyDialog"});
}

TEST_F(BreakKey, FindsTheKeyAndPutsItOnTheDecryptionPage) {
    BreakKeyDialog dialog(services, form);
    dialog.PublicKey1->setText(QStringLiteral("13"));
    dialog.PublicKey2->setText(QStringLiteral(" 667 "));
    dialog.Break->click();
    EXPECT_TRUE(platform.TakeEvents().empty());
    EXPECT_EQ(dialog.Prime1->toPlainText(), QStringLiteral("23"));
    EXPECT_EQ(dialog.Prime2->toPlainText(), QStringLiteral("29"));
    EXPECT_EQ(dialog.PrivateKey->toPlainText(), QStringLiteral("237"));
    EXPECT_EQ(dialog.PrivateKeyBits->text(), QStringLiteral("8bits"));
    EXPECT_EQ(dialog.Seconds->text(), QStringLiteral("0"));
    ASSERT_EQ(platform.progress_runs.size(), 1u);
    EXPECT_EQ(platform.progress_runs[0].what, QStringLiteral("公開鍵を破っています。"));

    ASSERT_TRUE(dialog.UseForDecryption->isEnabled());
    dialog.UseForDecryption->click();
    EXPECT_EQ(form.TabSheet3->Edit6->text(), QStringLiteral("237"));
    EXPECT_EQ(form.TabSheet3->Edit7->text(), QStringLiteral("667"));
    EXPECT_EQ(form.TPageControl->currentWidget(), form.TabSheet3);
}

TEST_F(BreakKey, KeysWithoutAPrivateKeyGetAMessageAndNoKey) {
    struct Row {
        const char* e;
        const char* n;
        std::string message;
        const char *p, *q;  // shown although there is no private key
    };
    const std::string too_large = std::string(1, '1').append(120, '0');  // 121 digits
    const Row rows[] = {
        {"13", "12x", "message: 公開鍵1と公開鍵2には、半角の数字（0～9）だけを入力してください。", "", ""},
        {"", "667", "message: 公開鍵1と公開鍵2には、半角の数字（0～9）だけを入力してください。", "", ""},
        {"13", "10201", "message: 公開鍵2は二つの異なる素数の積ではありません。", "", ""},  // 101 * 101
        {"13", "13231", "message: 公開鍵1と(p-1)(q-1)に公約数があるので、秘密鍵はありません。", "101", "131"},
        {"13", too_large.c_str(), "message: 破れる公開鍵は120桁までです。", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.e) + ", " + row.n);
        BreakKeyDialog dialog(services, form);
        // A key found before is not left beside a key that has none.
        dialog.PublicKey1->setText(QStringLiteral("13"));
        dialog.PublicKey2->setText(QStringLiteral("667"));
        dialog.Break->click();
        ASSERT_TRUE(dialog.UseForDecryption->isEnabled());
        dialog.PublicKey1->setText(QString::fromUtf8(row.e));
        dialog.PublicKey2->setText(QString::fromUtf8(row.n));
        dialog.Break->click();
        EXPECT_EQ(platform.TakeEvents(), std::vector<std::string>{row.message});
        EXPECT_EQ(dialog.Prime1->toPlainText(), QString::fromUtf8(row.p));
        EXPECT_EQ(dialog.Prime2->toPlainText(), QString::fromUtf8(row.q));
        EXPECT_TRUE(dialog.PrivateKey->toPlainText().isEmpty());
        EXPECT_TRUE(dialog.PrivateKeyBits->text().isEmpty());
        EXPECT_FALSE(dialog.UseForDecryption->isEnabled());
    }
}

// The key the decryption page gets is the one broken, even when the public
// key boxes were changed after the break.
TEST_F(BreakKey, UsesTheModulusThatWasBroken) {
    BreakKeyDialog dialog(services, form);
    dialog.PublicKey1->setText(QStringLiteral("13"));
    dialog.PublicKey2->setText(QStringLiteral("0667"));
    dialog.Break->click();
    dialog.PublicKey2->setText(QStringLiteral("999"));
    dialog.UseForDecryption->click();
    EXPECT_EQ(form.TabSheet3->Edit6->text(), QStringLiteral("237"));
    EXPECT_EQ(form.TabSheet3->Edit7->text(), QStringLiteral("667"));
}

TEST_F(BreakKey, StartsWithTheEncryptionPagesPublicKey) {
    form.TabSheet2->Edit8->setText(QStringLiteral("13"));
    form.TabSheet2->Edit9->setText(QStringLiteral(" 23518356803179193409589798062607 "));
    BreakKeyDialog dialog(services, form);
    EXPECT_EQ(dialog.PublicKey1->text(), QStringLiteral("13"));
    EXPECT_EQ(dialog.PublicKey2->text(), QStringLiteral("23518356803179193409589798062607"));
    EXPECT_EQ(dialog.PublicKey2->cursorPosition(), 0);  // shown from its start
}

// Every caption stands clear of its box, and numbers of the largest size
// the dialog takes (here a 120-digit modulus and its 119-digit private key)
// are shown whole, with no part scrolled out of sight.
TEST_F(BreakKey, ShowsCaptionsAndLongNumbersWhole) {
    const QString q = QStringLiteral("1") + QString(114, u'0') + QStringLiteral("93");
    const QString n = QStringLiteral("1009") + QString(111, u'0') + QStringLiteral("93837");
    const QString d = QStringLiteral(
        "38769230769230769230769230769230769230769230769230769230769230769230769230769230769230769230769230769230769230"
        "7692"
        "66437");
    BreakKeyDialog dialog(services, form);
    dialog.PublicKey1->setText(QStringLiteral("13"));
    dialog.PublicKey2->setText(n);
    dialog.relations_folder = Path("relations");
    dialog.show();
    platform.ask_answers = {0};  // a hard number of 120 digits would take hours: asked first
    dialog.Break->click();
    const std::vector<std::string> events = platform.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].starts_with("question: この公開鍵を破るには約")) << events[0];
    EXPECT_EQ(dialog.Prime1->toPlainText(), QStringLiteral("1009"));
    EXPECT_EQ(dialog.Prime2->toPlainText(), q);
    EXPECT_EQ(dialog.PrivateKey->toPlainText(), d);
    QCoreApplication::processEvents();
    for (QPlainTextEdit* box : {dialog.Prime1, dialog.Prime2, dialog.PrivateKey}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
        EXPECT_LE(box->geometry().right(), dialog.width());
    }
    for (const QLabel* caption : dialog.findChildren<QLabel*>()) {
        if (!caption->objectName().startsWith(QStringLiteral("BreakLabel")) || caption->x() > dialog.PublicKey1->x())
            continue;
        SCOPED_TRACE(caption->text().toStdString());
        EXPECT_LT(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()), dialog.PublicKey1->x());
    }
}

// A break expected to take long asks first, with its expected time; No
// changes nothing, Yes breaks the key with the expected time in the
// progress dialog.  (Every break counts as long here.)
TEST_F(BreakKey, AsksBeforeALongBreak) {
    BreakKeyDialog dialog(services, form);
    dialog.ask_from_seconds = 0;
    dialog.relations_folder = Path("relations");
    dialog.PublicKey1->setText(QStringLiteral("13"));
    dialog.PublicKey2->setText(QStringLiteral("667"));
    platform.ask_answers = {1, 0};
    dialog.Break->click();
    std::vector<std::string> events = platform.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].starts_with("question: この公開鍵を破るには約")) << events[0];
    EXPECT_TRUE(events[0].ends_with("かかる見込みです。始めますか？ [はい|いいえ]")) << events[0];
    EXPECT_TRUE(platform.progress_runs.empty());
    EXPECT_TRUE(dialog.Prime1->toPlainText().isEmpty());

    dialog.Break->click();
    EXPECT_EQ(platform.TakeEvents().size(), 1u);
    EXPECT_EQ(dialog.PrivateKey->toPlainText(), QStringLiteral("237"));
    ASSERT_EQ(platform.progress_runs.size(), 1u);
    EXPECT_TRUE(platform.progress_runs[0].what.startsWith(QStringLiteral("公開鍵を破っています（約")));
}

// A long break saves its relations; cancelled, it leaves them in a folder
// named by the modulus, from which the next break of that modulus goes on
// (the sieve counts them as found from its first report) to the same
// primes, and removes the folder once done.  (Every break counts as long.)
TEST_F(BreakKey, CancelledLongBreakGoesOnFromItsRelations) {
    // Two 20-digit primes: the sieve reports long before it is done.
    const QString n = QStringLiteral("8098991931060880636324824350257829731729");
    BreakKeyDialog dialog(services, form);
    dialog.ask_from_seconds = 0;
    dialog.relations_folder = Path("relations");
    const QString folder = Path("relations") + u'/' + n;
    const QString file = folder + QStringLiteral("/relations-") + n + QStringLiteral(".txt");
    dialog.PublicKey1->setText(QStringLiteral("7"));
    dialog.PublicKey2->setText(n);
    platform.ask_answers = {0};
    platform.cancel_at = 100;
    dialog.Break->click();
    std::vector<std::string> events = platform.TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].ends_with("始めますか？ [はい|いいえ]")) << events[0];
    EXPECT_EQ(events[1], Message(WorkCancelledMessage()));
    EXPECT_TRUE(dialog.Prime1->toPlainText().isEmpty());
    ASSERT_TRUE(QFile::exists(file));
    const qsizetype saved_lines = Read(file).count('\n');
    EXPECT_GT(saved_lines, 100);

    platform.ask_answers = {0};
    dialog.Break->click();
    events = platform.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].ends_with(
        "前に止めたときまでの結果が保存されています。続きから始めますか？ [続きから|最初から|キャンセル]"))
        << events[0];
    EXPECT_EQ(dialog.Prime1->toPlainText(), QStringLiteral("83136872145193450867"));
    EXPECT_EQ(dialog.Prime2->toPlainText(), QStringLiteral("97417568427598378987"));
    EXPECT_FALSE(dialog.PrivateKey->toPlainText().isEmpty());
    ASSERT_EQ(platform.progress_runs.size(), 2u);
    ASSERT_FALSE(platform.progress_runs[1].reports.empty());
    EXPECT_GE(platform.progress_runs[1].reports.front().first, 100u);  // a fresh sieve's first: a few dozen
    EXPECT_FALSE(QDir(folder).exists());
}

// Saved relations of the modulus: Cancel in the question changes nothing;
// Start afresh removes them before the break (a folder that still held
// them would be refused), and the break removes its own once done.
TEST_F(BreakKey, StartingAfreshRemovesTheSavedRelationsFirst) {
    const QString n = QStringLiteral("8098991931060880636324824350257829731729");
    const QString folder = Path("relations") + u'/' + n;
    ASSERT_TRUE(QDir().mkpath(folder));
    Write(("relations/" + n.toStdString() + "/relations-" + n.toStdString() + ".txt").c_str(), "damaged\n");
    BreakKeyDialog dialog(services, form);
    dialog.ask_from_seconds = 0;
    dialog.relations_folder = Path("relations");
    dialog.PublicKey1->setText(QStringLiteral("7"));
    dialog.PublicKey2->setText(n);
    platform.ask_answers = {2, 1};
    dialog.Break->click();
    EXPECT_EQ(platform.TakeEvents().size(), 1u);  // the question only
    EXPECT_TRUE(platform.progress_runs.empty());
    EXPECT_TRUE(QDir(folder).exists());

    dialog.Break->click();
    EXPECT_EQ(platform.TakeEvents().size(), 1u);  // the question only: no error
    EXPECT_EQ(dialog.Prime1->toPlainText(), QStringLiteral("83136872145193450867"));
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(BreakKey, CancelledFactoringShowsNothing) {
    BreakKeyDialog dialog(services, form);
    dialog.PublicKey1->setText(QStringLiteral("13"));
    // Two 20-digit primes: the sieve reports long before it is done.
    dialog.PublicKey2->setText(QStringLiteral("8098991931060880636324824350257829731729"));
    platform.cancel_at = 0;
    dialog.Break->click();
    EXPECT_EQ(platform.TakeEvents(), std::vector<std::string>{"message: " + WorkCancelledMessage().toStdString()});
    EXPECT_TRUE(dialog.Prime1->toPlainText().isEmpty());
}

}  // namespace
}  // namespace veltrim
