/*
 * Builds the modal More features dialog: one memo filled with the Lines text, one entry per line,
 * and a layout that keeps the memo filling the window. Lines is static, so the text can be had
 * without a window. Each entry goes through tr under the MoreHelpWindow context, and the empty
 * QString entries become the blank lines between sections.
 */
#include "ui/more_help.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/controls.h"

namespace veltrim {

QStringList MoreHelpWindow::Lines() {
    return {
        tr("◆鍵ファイルの保存と読み込み◆"),
        tr("１．鍵作成ボタンで鍵を作ると、続けて鍵ファイルを保存します。秘密鍵が入っているので、作った本人だけが読めるファイルになります。"),
        tr("２．暗号化と復号化のページの「Read key file…」で、保存した鍵ファイルから鍵を入力できます。暗号化には公開鍵1と公開鍵2、復号化には秘密鍵と公開鍵2が入ります。"),
        tr("３．鍵作成のページの「Use this key」は、作ったばかりの鍵を暗号化と復号化のページに入力します。"),
        QString(),
        tr("◆もう一度保存する◆"),
        tr("保存をキャンセルしても、保存に失敗しても、結果は消えません。「File」メニューの「Save key file…」「Save cipher text…」「Save decrypted file…」で、そのページが最後に作ったものをもう一度保存できます。"),
        QString(),
        tr("◆ドラッグ＆ドロップ◆"),
        tr("暗号化と復号化のページにファイルをドロップすると、ボタンで開いたときと同じようにそのファイルが選ばれます。"),
        QString(),
        tr("◆多倍長計算のページ◆"),
        tr("・数は半角の数字（0～9）だけで入力します。何行に分けても1つの数になり、空の行で数は終わります。"),
        tr("・引き算で上の数のほうが小さいと、答えにマイナスが付きます。0や空の欄で割ることはできません。"),
        tr("・何百万桁の数でも計算できます。時間のかかる計算は進み具合を表示し、キャンセルで止められます。答えは3000桁ごとに改行して表示されます。"),
        tr("・答えの欄は書き換えられません。右クリックの「Copy number」で、改行を除いた数字だけをコピーできます。"),
        QString(),
        tr("◆公開鍵を破る◆"),
        tr("「Tools」メニューの「Break a public key…」は、公開鍵1と公開鍵2だけから素数1・素数2と秘密鍵を見つけます（公開鍵2は120桁まで）。「Use on the Decryption page」で、見つけた秘密鍵を復号化のページに入力します。"),
        tr("小さな鍵がどれほど簡単に破れるかを見るためのものです。このソフトは勉強用で、秘密を守るためのものではありません。"),
    };
}

MoreHelpWindow::MoreHelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MoreHelpWindow"));
    setWindowTitle(tr("その他の機能"));
    setFont(WindowFont(12));
    SetColor(*this, QPalette::Window, colors::kBtnFace);
    resize(653, 574);  // the how-to window's size

    Memo1 = MakeMemo(this, "Memo1", 16, 16, 625, 545);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setFont(WindowFont(14));
    Memo1->setPlainText(Lines().join(u'\n'));
    MakeResultBox(*Memo1);  // read and copied, not typed into
    auto* layout = new QVBoxLayout(this);
    // The margins repeat the memo's fixed place, so the layout does not move it: 16 left and top,
    // 653 − 16 − 625 = 12 right, and 574 − 16 − 545 = 13 bottom.
    layout->setContentsMargins(16, 16, 12, 13);
    layout->addWidget(Memo1);
}

}  // namespace veltrim
