/*
 * Builds the how-to window: one disabled plain-text memo filled with the how-to lines, one line
 * per list entry. HowToLines passes each text line through TForm2's translation, so the memo shows
 * the current language. The blank spacer entries stay untranslated. The window's size, place,
 * fonts and colours are fixed numbers set in the constructor.
 */
#include "ui/Unit2.h"

#include <QPlainTextEdit>

#include "ui/controls.h"

namespace veltrim {

// Empty entries become blank lines once joined, separating the sections.
QStringList HowToLines() {
    return {
        TForm2::tr("☆大注意事項☆"),
        TForm2::tr("暗号化するときと、復号化するときに使う鍵は絶対に同じ数じゃないと"),
        TForm2::tr("きちんと復号化されません！！！！！！"),
        QStringLiteral(""),
        TForm2::tr("◆鍵作成手順◆（暗号化したファイルをもらう側）"),
        TForm2::tr("１．鍵作成ボタンを押す。"),
        TForm2::tr("２．相手に公開鍵1と公開鍵2を教える（相手とファイルを暗号化して交換する時）。"),
        QStringLiteral(""),
        QStringLiteral(""),
        TForm2::tr("◆暗号化手順◆（暗号化する側）"),
        TForm2::tr("１．まず、暗号化したいファイルを開きます。"),
        TForm2::tr("２．公開鍵１、公開鍵２を入力します。（送られてきた鍵）"),
        TForm2::tr("２．そして暗号化します。"),
        QStringLiteral(""),
        QStringLiteral(""),
        TForm2::tr("◆復号化手順◆（暗号化したファイルをもらう側）"),
        TForm2::tr("１．復号化したいファイルを開きます。"),
        TForm2::tr("２．鍵作成で生成された秘密鍵と公開鍵2を入力します。"),
        TForm2::tr("３．復号化ボタンを押し復号化します。"),
        QStringLiteral(""),
        QStringLiteral(""),
        TForm2::tr(" ☆☆☆このソフトをお互いがもっていれば、ファイル暗号化に活用できます！！"),
        QStringLiteral(" "),
        QStringLiteral(" "),
    };
}

TForm2::TForm2() {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("使い方"));
    setFont(WindowFont(12));
    SetColor(*this, QPalette::Window, colors::kBtnFace);
    // 661 x 605 with the frame; the client area is what a usual frame leaves.
    resize(653, 574);
    // Places the window at a fixed screen position, not relative to the main window.
    move(232, 96);

    Memo1 = MakeMemo(this, "Memo1", 16, 16, 625, 545);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Text without spaces, such as the Japanese lines, has no word boundary, so it breaks at any
    // character.
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setFont(WindowFont(17));
    SetColor(*Memo1, QPalette::Text, colors::kDesktop);
    // Joined with newlines, each entry is one paragraph of the memo.
    Memo1->setPlainText(HowToLines().join(u'\n'));
    Memo1->setEnabled(false);  // neither typing nor selecting
}

}  // namespace veltrim
