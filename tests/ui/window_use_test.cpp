// Using the window as a user does: results that can be copied but not
// changed, Tab in reading order and Return on buttons, the open page's tab,
// a window smaller than its first size, and the notes on the features the
// how-to window leaves out.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/window_fixture.h"
#include "ui/break_key_dialog.h"
#include "ui/calc_page.h"
#include "ui/cipher_pages.h"
#include "ui/controls.h"
#include "ui/key_page.h"
#include "ui/more_help.h"
#include "ui/page_services.h"

namespace veltrim {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class WindowUse : public WindowFixture {
protected:
    void Show() {
        form.show();
        form.activateWindow();
        QCoreApplication::processEvents();
    }

    // The object names Tab visits on the open page, from the tab bar round
    // to it again.
    std::vector<std::string> TabStops() {
        QWidget* start = form.TPageControl->tabBar();
        start->setFocus(Qt::TabFocusReason);
        std::vector<std::string> stops{start->objectName().toStdString()};
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
            if (form.focusWidget() == start) break;
            stops.push_back(form.focusWidget() == nullptr ? "<none>" : form.focusWidget()->objectName().toStdString());
        }
        return stops;
    }
};

// Every result box (the key numbers, the views of the cipher pages, the
// calculator's answers) keeps what the program wrote: typing, pasting and
// deleting change nothing, while selecting and copying still work.
TEST_F(WindowUse, ResultsCanBeCopiedButNotChanged) {
    std::vector<QWidget*> results{form.TabSheet1->Edit4, form.TabSheet1->Edit5, form.TabSheet1->Edit2,
                                  form.TabSheet1->Edit3, form.TabSheet1->Edit1, form.TabSheet2->RichEdit1,
                                  form.TabSheet2->RichEdit2, form.TabSheet3->RichEdit3, form.TabSheet3->RichEdit4};
    const CalcPage& calc = *form.TabSheet4;
    for (QWidget* box : {calc.Memo3, calc.Memo6, calc.Memo9, calc.Memo12, calc.Memo13}) results.push_back(box);
    const auto text = [](QWidget* box) {
        if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
        return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
    };
    Show();
    for (QWidget* box : results) {
        SCOPED_TRACE(box->objectName().toStdString());
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->setText(QStringLiteral("1000"));
        } else {
            ShowInPieces(QStringLiteral("1000"), *qobject_cast<QPlainTextEdit*>(box));
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("99"));
        QTest::keyClicks(box, QStringLiteral("x"));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(text(box), QStringLiteral("1000"));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1000"));
    }
}

TEST_F(WindowUse, TabGoesInReadingOrderOnEveryPage) {
    form.TabSheet1->UseKeyButton->setEnabled(true);  // as after a key creation
    Show();
    const std::vector<std::vector<std::string>> pages{
        {"qt_tabwidget_tabbar", "ComboBox1", "ComboBox2", "Button1", "UseKeyButton", "Edit4", "Edit5", "Edit2",
         "Edit3", "Edit1"},
        {"qt_tabwidget_tabbar", "Button2", "RichEdit1", "ReadKeyButton", "Edit8", "Edit9", "Button3", "RichEdit2"},
        {"qt_tabwidget_tabbar", "Button4", "RichEdit3", "ReadKeyButton", "Edit6", "Edit7", "Button5", "RichEdit4"},
        {"qt_tabwidget_tabbar", "Memo1", "Memo2", "Button6", "Memo3", "Memo4", "Memo5", "Button7", "Memo6", "Memo7",
         "Memo8", "Button8", "Memo9", "Memo10", "Memo11", "Button9", "Memo12", "Memo13"},
    };
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        form.TPageControl->setCurrentIndex(page);
        EXPECT_THAT(TabStops(), ElementsAreArray(pages[std::size_t(page)]));
    }
}

TEST_F(WindowUse, ReturnAndEnterPressAFocusedButton) {
    for (const QPushButton* button : form.TPageControl->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->autoDefault());
    }
    CalcPage& calc = *form.TabSheet4;
    form.TPageControl->setCurrentWidget(&calc);
    Show();
    calc.Memo1->setPlainText(QStringLiteral("2"));
    calc.Memo2->setPlainText(QStringLiteral("3"));
    calc.Button6->setFocus();
    QTest::keyClick(calc.Button6, Qt::Key_Return);
    EXPECT_EQ(calc.Memo3->toPlainText(), QStringLiteral("5"));
    calc.Memo4->setPlainText(QStringLiteral("9"));
    calc.Memo5->setPlainText(QStringLiteral("4"));
    calc.Button7->setFocus();
    QTest::keyClick(calc.Button7, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(calc.Memo6->toPlainText(), QStringLiteral("5"));
}

// The open page's tab, as drawn, stands out from every other tab by a
// contrast of 3:1 or more, and its caption reads on it.
TEST_F(WindowUse, TheOpenPagesTabStandsOut) {
    Show();
    QTabBar& bar = *form.TPageControl->tabBar();
    // A point of a tab's face clear of its caption and its frame.
    const auto face = [&bar](const QImage& image, int tab) {
        const QRect rect = bar.tabRect(tab);
        const qreal scale = image.devicePixelRatio();
        return image.pixelColor(QPoint(int((rect.left() + 3) * scale), int((rect.bottom() - 2) * scale)));
    };
    for (int open = 0; open < bar.count(); ++open) {
        SCOPED_TRACE(open);
        bar.setCurrentIndex(open);
        const QImage image = bar.grab().toImage();
        const QColor selected = face(image, open);
        EXPECT_EQ(selected, SelectedTabFace());
        for (int other = 0; other < bar.count(); ++other) {
            if (other == open) continue;
            EXPECT_GE(ContrastRatio(selected, face(image, other)), 3.0) << other;
        }
    }
    EXPECT_GE(ContrastRatio(colors::kGradientActiveCaption, SelectedTabFace()), kReadableContrast);
    // The four captions still fit side by side, and every page still holds
    // all of its controls below the tabs.
    EXPECT_LE(bar.tabRect(bar.count() - 1).right(), form.TPageControl->width());
    for (int page = 0; page < bar.count(); ++page) {
        const QWidget& sheet = *form.TPageControl->widget(page);
        EXPECT_LE(sheet.childrenRect().bottom(), sheet.height()) << page;
    }
}

// The window may be made smaller than its first size: the pages keep
// theirs and scroll bars reach the rest; made larger, the pages grow again.
TEST_F(WindowUse, ASmallerWindowScrolls) {
    Show();
    auto* scroll = qobject_cast<QScrollArea*>(form.centralWidget());
    ASSERT_NE(scroll, nullptr);
    form.resize(320, 240);
    QCoreApplication::processEvents();
    EXPECT_LT(form.width(), 500);
    EXPECT_LT(form.height(), 659);
    EXPECT_EQ(form.TPageControl->size(), QSize(497, 657));
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus);  // no stop of its own for Tab
    form.resize(700, 900);
    QCoreApplication::processEvents();
    EXPECT_GT(form.TPageControl->width(), 497);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
}

// Help -> More features shows its notes; every caption they quote is one the
// window really shows, so the notes never send the user to a missing control.
TEST_F(WindowUse, MoreFeaturesNamesTheWindowsOwnCaptions) {
    ASSERT_NE(form.MoreHelp1, nullptr);
    form.MoreHelp1->trigger();
    EXPECT_THAT(platform.TakeEvents(), ElementsAre("modal: MoreHelpWindow"));

    PageServices services(platform, form);
    BreakKeyDialog dialog(services, form);
    QStringList captions{QStringLiteral("Copy number")};  // the calculator boxes' context menu, made as it opens
    for (const QAction* action : form.findChildren<QAction*>()) captions << action->text().remove(u'&');
    for (const QMenu* menu : form.findChildren<QMenu*>()) captions << menu->title().remove(u'&');
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) captions << button->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) captions << button->text();

    const QString notes = MoreHelpWindow::Lines().join(u'\n');
    const QRegularExpression quoted(QStringLiteral("「([^」]*)」"));
    int count = 0;
    for (const QRegularExpressionMatch& match : quoted.globalMatch(notes)) {
        ++count;
        EXPECT_TRUE(captions.contains(match.captured(1))) << match.captured(1).toStdString();
    }
    EXPECT_GE(count, 8);
    for (const char* topic : {"鍵ファイル", "もう一度保存", "ドロップ", "多倍長", "公開鍵を破る"})
        EXPECT_TRUE(notes.contains(QString::fromUtf8(topic))) << topic;
}

}  // namespace
}  // namespace veltrim
