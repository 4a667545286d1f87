<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AboutBox</name>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Veltrim %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Creates key pairs of the RSA kind, encrypts and decrypts files byte by byte, and calculates with whole numbers of any length, all on decimal digit strings of its own.&lt;/p&gt;&lt;p&gt;It is for learning how a public-key cipher works. It is &lt;b&gt;not&lt;/b&gt; for protecting secrets: each byte is encrypted on its own without padding, and its keys are small enough to factor. Use a maintained tool such as GnuPG or age for anything that matters.&lt;/p&gt;&lt;p&gt;Licence: MIT&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Veltrim %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Creates key pairs of the RSA kind, encrypts and decrypts files byte by byte, and calculates with whole numbers of any length, all on decimal digit strings of its own.&lt;/p&gt;&lt;p&gt;It is for learning how a public-key cipher works. It is &lt;b&gt;not&lt;/b&gt; for protecting secrets: each byte is encrypted on its own without padding, and its keys are small enough to factor. Use a maintained tool such as GnuPG or age for anything that matters.&lt;/p&gt;&lt;p&gt;Licence: MIT&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Veltrim</source>
        <translation>About Veltrim</translation>
    </message>
</context>
<context>
    <name>BreakKeyDialog</name>
    <message>
        <source>公開鍵1と公開鍵2には、半角の数字（0～9）だけを入力してください。</source>
        <translation>Public key 1 and public key 2 take the digits 0 to 9 only.</translation>
    </message>
    <message>
        <source>破れる公開鍵は100桁までです。</source>
        <translation>Only public keys of up to 100 digits can be broken.</translation>
    </message>
    <message>
        <source>公開鍵2は二つの異なる素数の積ではありません。</source>
        <translation>Public key 2 is not the product of two different primes.</translation>
    </message>
    <message>
        <source>公開鍵1と(p-1)(q-1)に公約数があるので、秘密鍵はありません。</source>
        <translation>Public key 1 and (p-1)(q-1) have a common factor, so there is no private key.</translation>
    </message>
    <message>
        <source>Break a public key</source>
        <translation>Break a public key</translation>
    </message>
    <message>
        <source>Public key 1</source>
        <translation>Public key 1</translation>
    </message>
    <message>
        <source>Public key 2</source>
        <translation>Public key 2</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Break</translation>
    </message>
    <message>
        <source>Prime number 1</source>
        <translation>Prime number 1</translation>
    </message>
    <message>
        <source>Prime number 2</source>
        <translation>Prime number 2</translation>
    </message>
    <message>
        <source>Private key</source>
        <translation>Private key</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>Use on the Decryption page</source>
        <translation>Use on the Decrypt page</translation>
    </message>
    <message>
        <source>公開鍵を破っています。</source>
        <translation>Breaking the public key…</translation>
    </message>
    <message>
        <source>%1bits</source>
        <translation>%1 bits</translation>
    </message>
    <message>
        <source>公開鍵2を素因数分解できませんでした（二次ふるいがすべての試みで失敗しました）。</source>
        <translation>Public key 2 could not be factored: the quadratic sieve failed on every attempt.</translation>
    </message>
</context>
<context>
    <name>CalcPage</name>
    <message>
        <source>「%1」の上の欄には、半角の数字（0～9）だけを入力してください。</source>
        <translation>The upper box of “%1” takes the digits 0 to 9 only.</translation>
    </message>
    <message>
        <source>「%1」の下の欄には、半角の数字（0～9）だけを入力してください。</source>
        <translation>The lower box of “%1” takes the digits 0 to 9 only.</translation>
    </message>
    <message>
        <source>「%1」の下の欄に、割る数を入力してください。</source>
        <translation>Enter the number to divide by in the lower box of “%1”.</translation>
    </message>
    <message>
        <source>0で割ることはできません。</source>
        <translation>A number cannot be divided by 0.</translation>
    </message>
    <message>
        <source>「%1」の上の欄に、引かれる数を入力してください。</source>
        <translation>Enter the number to subtract from in the upper box of “%1”.</translation>
    </message>
    <message>
        <source>計算しています。</source>
        <translation>Calculating…</translation>
    </message>
    <message>
        <source>Sum</source>
        <translation>Sum</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Multi</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>Quotient</source>
        <translation>Quotient</translation>
    </message>
    <message>
        <source>Remainder</source>
        <translation>Remainder</translation>
    </message>
    <message>
        <source>%1 figures</source>
        <translation>%L1 digits</translation>
    </message>
    <message numerus="yes">
        <source>%n figures</source>
        <translation>
            <numerusform>%Ln digit</numerusform>
            <numerusform>%Ln digits</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CipherMessages</name>
    <message>
        <source>鍵を入力してください！</source>
        <translation>Please enter the key.</translation>
    </message>
    <message>
        <source>鍵には0から9の数字だけを入力してください。</source>
        <translation>A key takes the digits 0 to 9 only.</translation>
    </message>
    <message>
        <source>公開鍵2は205桁以下の数にしてください。</source>
        <translation>Public key 2 may have at most 205 digits.</translation>
    </message>
    <message>
        <source>公開鍵1が大きすぎます。1024ビット以下の数にしてください。</source>
        <translation>Public key 1 is too large: it may have at most 1024 bits.</translation>
    </message>
    <message>
        <source>秘密鍵が大きすぎます。1024ビット以下の数にしてください。</source>
        <translation>The private key is too large: it may have at most 1024 bits.</translation>
    </message>
    <message>
        <source>公開鍵2は256以上の数にしてください。</source>
        <translation>Public key 2 must be at least 256.</translation>
    </message>
    <message>
        <source>公開鍵1は1以上の数にしてください。</source>
        <translation>Public key 1 must be at least 1.</translation>
    </message>
    <message>
        <source>暗号文が途中で切れています。最後の記録が欠けています。</source>
        <translation>The cipher text is cut off: its last record is incomplete.</translation>
    </message>
    <message>
        <source>選んだファイルはVeltrimの暗号文ではないようです。</source>
        <translation>The chosen file does not look like Veltrim cipher text.</translation>
    </message>
    <message>
        <source>選んだファイルには、最後の記録の後に余分なバイトが付いています。</source>
        <translation>The chosen file has extra bytes after its last record.</translation>
    </message>
    <message>
        <source>処理を中止しました。</source>
        <translation>The work was cancelled.</translation>
    </message>
    <message>
        <source>秘密鍵は1以上の数にしてください。</source>
        <translation>The private key must be at least 1.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は整数ではありません</source>
        <translation>&apos;%1&apos; is not a whole number</translation>
    </message>
    <message>
        <source>鍵がこの暗号文と合っていません（%1番目の記録を復号した値が0から255のバイトになりません）。秘密鍵と公開鍵2を確かめてください。</source>
        <translation>The key does not fit this cipher text: record %1 does not decrypt to a byte from 0 to 255. Check the private key and public key 2.</translation>
    </message>
    <message>
        <source>%1番目の記録は%2桁で、公開鍵2（%3桁）より長い数です。この鍵の暗号文ではありません。公開鍵2を確かめてください。</source>
        <translation>Record %1 has %2 digits, more than public key 2 (%3 digits): this is not cipher text made with this key. Check public key 2.</translation>
    </message>
</context>
<context>
    <name>CipherPages</name>
    <message>
        <source>File pas&#x3000;：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>Key input column</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Public key 2</source>
        <translation>Public key 2</translation>
    </message>
    <message>
        <source>ファイルを読み込めませんでした。
%1</source>
        <translation>The file could not be read:
%1</translation>
    </message>
    <message>
        <source>ファイルの内容をプログラムが覚えました。
</source>
        <translation>Veltrim has read the file.
</translation>
    </message>
    <message>
        <source>次のファイルは鍵ファイルとして読めませんでした。
%1
鍵の作成で保存した、秘密鍵・公開鍵1・公開鍵2の3行のファイルを選んでください。</source>
        <translation>This file could not be read as a key file:
%1
Choose the file of three lines (private key, public key 1, public key 2) that key creation saved.</translation>
    </message>
    <message>
        <source>暗号化されたデータを保存します。</source>
        <translation>Now choose where to save the cipher text.</translation>
    </message>
    <message>
        <source>暗号化されたデータは、</source>
        <translation>The cipher text
</translation>
    </message>
    <message>
        <source>保存しないのかよ！</source>
        <translation>Nothing was saved. The File menu can still save it.</translation>
    </message>
    <message>
        <source>復号化されたデータを保存します。</source>
        <translation>Now choose where to save the decrypted file.</translation>
    </message>
    <message>
        <source>復号化されたデータは、</source>
        <translation>The decrypted file
</translation>
    </message>
    <message>
        <source>Read key file…</source>
        <translation>Read key file…</translation>
    </message>
    <message>
        <source>A file to encipher is chosen</source>
        <translation>Choose a file to encrypt</translation>
    </message>
    <message>
        <source>Public key 1</source>
        <translation>Public key 1</translation>
    </message>
    <message>
        <source>Time concerning encryption</source>
        <translation>Time to encrypt</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Encrypt</translation>
    </message>
    <message>
        <source>The enciphered character</source>
        <translation>The cipher text</translation>
    </message>
    <message>
        <source>A file to decrypt is chosen</source>
        <translation>Choose a file to decrypt</translation>
    </message>
    <message>
        <source>Private key</source>
        <translation>Private key</translation>
    </message>
    <message>
        <source>Time concerning decryption</source>
        <translation>Time to decrypt</translation>
    </message>
    <message>
        <source>Decryption</source>
        <translation>Decrypt</translation>
    </message>
    <message>
        <source>The decrypted character</source>
        <translation>The decrypted file</translation>
    </message>
    <message>
        <source>鍵を入力し暗号化ボタンを押してください。</source>
        <translation>Enter your partner&apos;s public keys and click Encrypt.</translation>
    </message>
    <message>
        <source>暗号化しています。</source>
        <translation>Encrypting…</translation>
    </message>
    <message>
        <source>暗号化したいファイルを選択してください。</source>
        <translation>First choose the file to encrypt.</translation>
    </message>
    <message>
        <source>秘密鍵と公開鍵2を入力し、復号化ボタンを押してください。</source>
        <translation>Enter your private key and public key 2, and click Decrypt.</translation>
    </message>
    <message>
        <source>復号化しています。</source>
        <translation>Decrypting…</translation>
    </message>
    <message>
        <source>復号化したいファイルを選択してください。</source>
        <translation>First choose the file to decrypt.</translation>
    </message>
</context>
<context>
    <name>DisplayText</name>
    <message>
        <source>（大きいため、最初の%1バイトだけを表示しています。全体は%2バイトです。）</source>
        <translation>(Shown in part, as it is large: the first %L1 bytes of %L2.)</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>予期しないエラーが起きました。</source>
        <translation>An unexpected error occurred.</translation>
    </message>
    <message>
        <source>メモリが足りません。</source>
        <translation>There is not enough memory.</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>テキストファイル（*.txt）|*.txt|データファイル（*.dat）|*.dat|All files (*)|*|すべてのファイル（*.*）|*.*</source>
        <translation>Text files (*.txt)|*.txt|Data files (*.dat)|*.dat|All files (*)|*</translation>
    </message>
    <message>
        <source>テキストファイル（*.txt）|*.txt|データファイル（*.dat）|*.dat|すべてのファイル(*.*)|*.*</source>
        <translation>Text files (*.txt)|*.txt|Data files (*.dat)|*.dat|All files (*)|*</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
</context>
<context>
    <name>KeyPage</name>
    <message>
        <source>桁数は%1から%2の間で選んでください。</source>
        <translation>Choose digit counts from %1 to %2.</translation>
    </message>
    <message>
        <source>The number selection of beams</source>
        <translation>Digits of the primes</translation>
    </message>
    <message>
        <source>Prime number 1</source>
        <translation>Prime number 1</translation>
    </message>
    <message>
        <source>Prime number 2</source>
        <translation>Prime number 2</translation>
    </message>
    <message>
        <source>Key creation</source>
        <translation>Create key</translation>
    </message>
    <message>
        <source>The generated prime numbers</source>
        <translation>The two primes</translation>
    </message>
    <message>
        <source>The generated prime keys</source>
        <translation>The key numbers</translation>
    </message>
    <message>
        <source>Public key 1</source>
        <translation>Public key 1</translation>
    </message>
    <message>
        <source>Public key 2</source>
        <translation>Public key 2</translation>
    </message>
    <message>
        <source>Private key</source>
        <translation>Private key</translation>
    </message>
    <message>
        <source>Time concerning key generation</source>
        <translation>Time to create the key</translation>
    </message>
    <message>
        <source>Use this key</source>
        <translation>Use this key</translation>
    </message>
    <message>
        <source>鍵を作成しています。</source>
        <translation>Creating the key…</translation>
    </message>
    <message>
        <source>%1bits</source>
        <translation>%1 bits</translation>
    </message>
    <message>
        <source>鍵情報を保存します。</source>
        <translation>Now choose where to save the key file.</translation>
    </message>
    <message>
        <source>鍵情報は</source>
        <translation>The key file
</translation>
    </message>
    <message>
        <source>鍵情報を保存しないと復号化するときに困るよ。</source>
        <translation>The key file was not saved. Without it you cannot decrypt what you are sent; File → Save key file… can still save it.</translation>
    </message>
</context>
<context>
    <name>LongWork</name>
    <message>
        <source>%1
%2 / %3 バイト</source>
        <translation>%1
%2 of %3 bytes</translation>
    </message>
    <message>
        <source>%1
時計が次の1秒に進むのを待っています。
素数でなかった候補：%2 個</source>
        <translation>%1
Waiting for the clock to reach the next second.
Candidates that were not prime: %2</translation>
    </message>
    <message>
        <source>%1
素数でなかった候補：%2 個</source>
        <translation>%1
Candidates that were not prime: %2</translation>
    </message>
    <message>
        <source>処理を中止しました。</source>
        <translation>The work was cancelled.</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MoreHelpWindow</name>
    <message>
        <source>◆鍵ファイルの保存と読み込み◆</source>
        <translation>◆ Saving and reading key files ◆</translation>
    </message>
    <message>
        <source>１．鍵作成ボタンで鍵を作ると、続けて鍵ファイルを保存します。秘密鍵が入っているので、作った本人だけが読めるファイルになります。</source>
        <translation>1. After “Create key” has made a key, the key file is saved. It holds the private key, so only you can read it.</translation>
    </message>
    <message>
        <source>２．暗号化と復号化のページの「Read key file…」で、保存した鍵ファイルから鍵を入力できます。暗号化には公開鍵1と公開鍵2、復号化には秘密鍵と公開鍵2が入ります。</source>
        <translation>2. “Read key file…” on the Encrypt and Decrypt pages fills the key boxes from a saved key file: public key 1 and public key 2 for encryption, the private key and public key 2 for decryption.</translation>
    </message>
    <message>
        <source>３．鍵作成のページの「Use this key」は、作ったばかりの鍵を暗号化と復号化のページに入力します。</source>
        <translation>3. “Use this key” on the Create key page puts the key just made on the Encrypt and Decrypt pages.</translation>
    </message>
    <message>
        <source>◆もう一度保存する◆</source>
        <translation>◆ Saving again ◆</translation>
    </message>
    <message>
        <source>保存をキャンセルしても、保存に失敗しても、結果は消えません。「File」メニューの「Save key file…」「Save cipher text…」「Save decrypted file…」で、そのページが最後に作ったものをもう一度保存できます。</source>
        <translation>A cancelled or failed save loses nothing: “Save key file…”, “Save cipher text…” and “Save decrypted file…” in the File menu save what the page made last once more.</translation>
    </message>
    <message>
        <source>◆ドラッグ＆ドロップ◆</source>
        <translation>◆ Drag and drop ◆</translation>
    </message>
    <message>
        <source>暗号化と復号化のページにファイルをドロップすると、ボタンで開いたときと同じようにそのファイルが選ばれます。</source>
        <translation>A file dropped on the Encrypt or Decrypt page is chosen as if it had been opened with the page&apos;s button.</translation>
    </message>
    <message>
        <source>◆多倍長計算のページ◆</source>
        <translation>◆ The Calculator page ◆</translation>
    </message>
    <message>
        <source>・数は半角の数字（0～9）だけで入力します。何行に分けても1つの数になり、空の行で数は終わります。</source>
        <translation>• Numbers take the half-width digits 0 to 9 only. A number may span several lines; a blank line ends it.</translation>
    </message>
    <message>
        <source>・引き算で上の数のほうが小さいと、答えにマイナスが付きます。0や空の欄で割ることはできません。</source>
        <translation>• A difference whose first number is the smaller gets a minus sign. Division by 0, or by an empty box, is refused.</translation>
    </message>
    <message>
        <source>・何百万桁の数でも計算できます。時間のかかる計算は進み具合を表示し、キャンセルで止められます。答えは3000桁ごとに改行して表示されます。</source>
        <translation>• Numbers of millions of digits work too. A long calculation shows its progress and can be stopped with Cancel. Answers are shown in lines of 3000 digits.</translation>
    </message>
    <message>
        <source>・答えの欄は書き換えられません。右クリックの「Copy number」で、改行を除いた数字だけをコピーできます。</source>
        <translation>• Answers cannot be changed. “Copy number” in the right-click menu copies the digits without the line breaks.</translation>
    </message>
    <message>
        <source>◆公開鍵を破る◆</source>
        <translation>◆ Breaking a public key ◆</translation>
    </message>
    <message>
        <source>「Tools」メニューの「Break a public key…」は、公開鍵1と公開鍵2だけから素数1・素数2と秘密鍵を見つけます（公開鍵2は100桁まで）。「Use on the Decryption page」で、見つけた秘密鍵を復号化のページに入力します。</source>
        <translation>“Break a public key…” in the Tools menu finds prime number 1, prime number 2 and the private key from public key 1 and public key 2 alone, for a public key 2 of up to 100 digits. “Use on the Decrypt page” puts the private key found on the Decrypt page.</translation>
    </message>
    <message>
        <source>小さな鍵がどれほど簡単に破れるかを見るためのものです。このソフトは勉強用で、秘密を守るためのものではありません。</source>
        <translation>It shows how easily a small key is broken: this software is for learning, not for keeping secrets.</translation>
    </message>
    <message>
        <source>その他の機能</source>
        <translation>More features</translation>
    </message>
</context>
<context>
    <name>NumberBox</name>
    <message>
        <source>Copy number</source>
        <translation>Copy number</translation>
    </message>
</context>
<context>
    <name>PageServices</name>
    <message>
        <source>選んだファイルに書き込めませんでした。何も保存されていません。</source>
        <translation>The chosen file could not be written. Nothing was saved.</translation>
    </message>
    <message>
        <source>保存しています。</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>
に保存されました。</source>
        <translation>
has been saved.</translation>
    </message>
    <message>
        <source>他のユーザーのファイルが、誰でも書き込める共有フォルダー（/tmp など）にあります。書いた内容をその人に読まれたり持たれたりしないよう、置き換えません。</source>
        <translation>The file belongs to another user and is in a shared folder that anyone may write into (like /tmp). It is not replaced, so that what you write cannot be read or kept by that user.</translation>
    </message>
    <message>
        <source>他のユーザーのシンボリックリンクが、誰でも書き込める共有フォルダー（/tmp など）にあります。書いた内容を別の場所へ送られないよう、たどりません。</source>
        <translation>The name is another user&apos;s symbolic link in a shared folder that anyone may write into (like /tmp). It is not followed, so that what you write cannot be sent somewhere else.</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>&apos;%1&apos; は整数ではありません</source>
        <translation>&apos;%1&apos; is not a whole number</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Save key file…</source>
        <translation>Save key file…</translation>
    </message>
    <message>
        <source>Save cipher text…</source>
        <translation>Save cipher text…</translation>
    </message>
    <message>
        <source>Save decrypted file…</source>
        <translation>Save decrypted file…</translation>
    </message>
    <message>
        <source>&amp;End</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Break a public key…</source>
        <translation>&amp;Break a public key…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;How to use</source>
        <translation>&amp;How to use</translation>
    </message>
    <message>
        <source>&amp;About Veltrim</source>
        <translation>&amp;About Veltrim</translation>
    </message>
    <message>
        <source>Key creation</source>
        <translation>Create key</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Encrypt</translation>
    </message>
    <message>
        <source>Decryption</source>
        <translation>Decrypt</translation>
    </message>
    <message>
        <source>Multiple Precision Number</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <source>さよ～な～ら～</source>
        <translation>Goodbye!</translation>
    </message>
    <message>
        <source>この鍵を暗号化と復号化のページに入力しました。</source>
        <translation>This key is now on the Encrypt and Decrypt pages.</translation>
    </message>
    <message>
        <source>&amp;More features…</source>
        <translation>&amp;More features…</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>☆大注意事項☆</source>
        <translation>★ Most important ★</translation>
    </message>
    <message>
        <source>暗号化するときと、復号化するときに使う鍵は絶対に同じ数じゃないと</source>
        <translation>Encryption and decryption must use the numbers of one and the same key,</translation>
    </message>
    <message>
        <source>きちんと復号化されません！！！！！！</source>
        <translation>or the file will not come back as it was!</translation>
    </message>
    <message>
        <source>◆鍵作成手順◆（暗号化したファイルをもらう側）</source>
        <translation>◆ Creating a key ◆ (whoever receives encrypted files)</translation>
    </message>
    <message>
        <source>１．鍵作成ボタンを押す。</source>
        <translation>1. Click Create key.</translation>
    </message>
    <message>
        <source>２．相手に公開鍵1と公開鍵2を教える（相手とファイルを暗号化して交換する時）。</source>
        <translation>2. Tell your partner public key 1 and public key 2 (to exchange encrypted files).</translation>
    </message>
    <message>
        <source>◆暗号化手順◆（暗号化する側）</source>
        <translation>◆ Encrypting ◆ (whoever sends an encrypted file)</translation>
    </message>
    <message>
        <source>１．まず、暗号化したいファイルを開きます。</source>
        <translation>1. First choose the file you want to encrypt.</translation>
    </message>
    <message>
        <source>２．公開鍵１、公開鍵２を入力します。（送られてきた鍵）</source>
        <translation>2. Enter public key 1 and public key 2 (the ones your partner told you).</translation>
    </message>
    <message>
        <source>２．そして暗号化します。</source>
        <translation>3. Then click Encrypt.</translation>
    </message>
    <message>
        <source>◆復号化手順◆（暗号化したファイルをもらう側）</source>
        <translation>◆ Decrypting ◆ (whoever receives encrypted files)</translation>
    </message>
    <message>
        <source>１．復号化したいファイルを開きます。</source>
        <translation>1. Choose the file you want to decrypt.</translation>
    </message>
    <message>
        <source>２．鍵作成で生成された秘密鍵と公開鍵2を入力します。</source>
        <translation>2. Enter the private key and public key 2 that key creation made.</translation>
    </message>
    <message>
        <source>３．復号化ボタンを押し復号化します。</source>
        <translation>3. Click Decrypt.</translation>
    </message>
    <message>
        <source> ☆☆☆このソフトをお互いがもっていれば、ファイル暗号化に活用できます！！</source>
        <translation> ★★★ When you both have Veltrim, you can send each other encrypted files!</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>How to use</translation>
    </message>
</context>
<context>
    <name>TimeBox</name>
    <message>
        <source>seconds</source>
        <translation>seconds</translation>
    </message>
</context>
</TS>
