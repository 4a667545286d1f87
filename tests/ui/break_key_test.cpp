// Tools -> Break a public key: the menu opens the dialog; the dialog finds
// p, q and d from e and n, refuses keys that have none, and hands the key
// found to the decryption page.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    EXPECT_EQ(dialog.Prime1->text(), QStringLiteral("23"));
    EXPECT_EQ(dialog.Prime2->text(), QStringLiteral("29"));
    EXPECT_EQ(dialog.PrivateKey->text(), QStringLiteral("237"));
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

TEST_F(BreakKey, KeysWithoutAPrivateKeyGetAMessageAndChangeNothing) {
    struct Row {
        const char* e;
        const char* n;
        std::string message;
    };
    const Row rows[] = {
        {"13", "12x", "message: 公開鍵1と公開鍵2には、半角の数字（0～9）だけを入力してください。"},
        {"", "667", "message: 公開鍵1と公開鍵2には、半角の数字（0～9）だけを入力してください。"},
        {"13", "10201", "message: 公開鍵2は二つの異なる素数の積ではありません。"},  // 101 * 101
        {"13", "13231", "message: 公開鍵1と(p-1)(q-1)に公約数があるので、秘密鍵はありません。"},  // 131 * 101
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.e) + ", " + row.n);
        BreakKeyDialog dialog(services, form);
        dialog.PublicKey1->setText(QString::fromUtf8(row.e));
        dialog.PublicKey2->setText(QString::fromUtf8(row.n));
        dialog.Break->click();
        EXPECT_EQ(platform.TakeEvents(), std::vector<std::string>{row.message});
        EXPECT_TRUE(dialog.PrivateKey->text().isEmpty());
        EXPECT_FALSE(dialog.UseForDecryption->isEnabled());
    }
}

TEST_F(BreakKey, CancelledFactoringShowsNothing) {
    BreakKeyDialog dialog(services, form);
    dialog.PublicKey1->setText(QStringLiteral("13"));
    // Two 20-digit primes: the sieve reports long before it is done.
    dialog.PublicKey2->setText(QStringLiteral("8098991931060880636324824350257829731729"));
    platform.cancel_at = 0;
    dialog.Break->click();
    EXPECT_EQ(platform.TakeEvents(), std::vector<std::string>{"message: " + WorkCancelledMessage().toStdString()});
    EXPECT_TRUE(dialog.Prime1->text().isEmpty());
}

}  // namespace
}  // namespace veltrim
