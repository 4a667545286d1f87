#include "ui/more_help.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/controls.h"

namespace veltrim {

QStringList MoreHelpWindow::Lines() {
    return {
        //: English: ◆ Saving and reading key files ◆
        tr("◆鍵ファイルの保存と読み込み◆"),
        //: English: 1. After the key creation button has made a key, the key file is saved. It holds the private key, so only you can read it.
        tr("１．鍵作成ボタンで鍵を作ると、続けて鍵ファイルを保存します。秘密鍵が入っているので、作った本人だけが読めるファイルになります。"),
        //: English: 2. 「Read key file…」 on the encryption and decryption pages fills the key boxes from a saved key file: public key 1 and public key 2 for encryption, the private key and public key 2 for decryption.
        tr("２．暗号化と復号化のページの「Read key file…」で、保存した鍵ファイルから鍵を入力できます。暗号化には公開鍵1と公開鍵2、復号化には秘密鍵と公開鍵2が入ります。"),
        //: English: 3. 「Use this key」 on the key creation page puts the key just made on the encryption and decryption pages.
        tr("３．鍵作成のページの「Use this key」は、作ったばかりの鍵を暗号化と復号化のページに入力します。"),
        QString(),
        //: English: ◆ Saving again ◆
        tr("◆もう一度保存する◆"),
        //: English: A cancelled or failed save loses nothing. 「Save key file…」, 「Save cipher text…」 and 「Save decrypted file…」 in the 「File」 menu save what the page made last once more.
        tr("保存をキャンセルしても、保存に失敗しても、結果は消えません。「File」メニューの「Save key file…」「Save cipher text…」「Save decrypted file…」で、そのページが最後に作ったものをもう一度保存できます。"),
        QString(),
        //: English: ◆ Drag and drop ◆
        tr("◆ドラッグ＆ドロップ◆"),
        //: English: A file dropped on the encryption or decryption page is chosen as if it had been opened with the button.
        tr("暗号化と復号化のページにファイルをドロップすると、ボタンで開いたときと同じようにそのファイルが選ばれます。"),
        QString(),
        //: English: ◆ The multiple precision number page ◆
        tr("◆多倍長計算のページ◆"),
        //: English: • Numbers take the half-width digits 0 to 9 only. A number may span several lines; a blank line ends it.
        tr("・数は半角の数字（0～9）だけで入力します。何行に分けても1つの数になり、空の行で数は終わります。"),
        //: English: • A difference whose first number is the smaller gets a minus sign. Division by 0, or by an empty box, is refused.
        tr("・引き算で上の数のほうが小さいと、答えにマイナスが付きます。0や空の欄で割ることはできません。"),
        //: English: • Numbers of millions of digits work too. A long calculation shows its progress and can be stopped with Cancel. Answers are shown in lines of 3000 digits.
        tr("・何百万桁の数でも計算できます。時間のかかる計算は進み具合を表示し、キャンセルで止められます。答えは3000桁ごとに改行して表示されます。"),
        //: English: • Answers cannot be changed. 「Copy number」 in the right-click menu copies the digits without the line breaks.
        tr("・答えの欄は書き換えられません。右クリックの「Copy number」で、改行を除いた数字だけをコピーできます。"),
        QString(),
        //: English: ◆ Breaking a public key ◆
        tr("◆公開鍵を破る◆"),
        //: English: 「Break a public key…」 in the 「Tools」 menu finds prime number 1, prime number 2 and the private key from public key 1 and public key 2 alone, for a public key 2 of up to 100 digits. 「Use on the Decryption page」 puts the private key found on the decryption page.
        tr("「Tools」メニューの「Break a public key…」は、公開鍵1と公開鍵2だけから素数1・素数2と秘密鍵を見つけます（公開鍵2は100桁まで）。「Use on the Decryption page」で、見つけた秘密鍵を復号化のページに入力します。"),
        //: English: It shows how easily a small key is broken: this software is for learning, not for keeping secrets.
        tr("小さな鍵がどれほど簡単に破れるかを見るためのものです。このソフトは勉強用で、秘密を守るためのものではありません。"),
    };
}

MoreHelpWindow::MoreHelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MoreHelpWindow"));
    //: English: More features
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
    layout->setContentsMargins(16, 16, 12, 13);
    layout->addWidget(Memo1);
}

}  // namespace veltrim
