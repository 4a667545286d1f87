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
        <source>破れる公開鍵は120桁までです。</source>
        <translation>Only public keys of up to 120 digits can be broken.</translation>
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
    <message>
        <source>この公開鍵を破るには約%1かかる見込みです。始めますか？</source>
        <translation>Breaking this public key is expected to take about %1. Start?</translation>
    </message>
    <message>
        <source>はい</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>いいえ</source>
        <translation>No</translation>
    </message>
    <message>
        <source>公開鍵を破っています（約%1かかる見込みです）。</source>
        <translation>Breaking the public key (expected to take about %1).</translation>
    </message>
    <message>
        <source>この公開鍵を破るには約%1かかる見込みです。前に止めたときまでの結果が保存されています。続きから始めますか？</source>
        <translation>Breaking this public key is expected to take about %1. The work done up to the last stop is saved. Go on from it?</translation>
    </message>
    <message>
        <source>続きから</source>
        <translation>Go on</translation>
    </message>
    <message>
        <source>最初から</source>
        <translation>Start afresh</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存された結果のフォルダ「%1」を削除できませんでした。</source>
        <translation>The folder of the saved work “%1” could not be removed.</translation>
    </message>
    <message>
        <source>途中の結果を保存できません。
%1</source>
        <translation>The work done so far cannot be saved.
%1</translation>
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
        <source>「Tools」メニューの「Break a public key…」は、公開鍵1と公開鍵2だけから素数1・素数2と秘密鍵を見つけます（公開鍵2は120桁まで）。「Use on the Decryption page」で、見つけた秘密鍵を復号化のページに入力します。</source>
        <translation>“Break a public key…” in the Tools menu finds prime number 1, prime number 2 and the private key from public key 1 and public key 2 alone, for a public key 2 of up to 120 digits. “Use on the Decrypt page” puts the private key found on the Decrypt page.</translation>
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
    <name>PracticeBox</name>
    <message>
        <source>正解です。</source>
        <translation>Right.</translation>
    </message>
    <message>
        <source>答えを入力してください。</source>
        <translation>Please type your answer.</translation>
    </message>
    <message>
        <source>数字だけで入力してください。</source>
        <translation>Please type digits only.</translation>
    </message>
    <message>
        <source>違います。桁数は合っていて、上から%1桁が合っています。</source>
        <translation>Not right. The number of digits is right, and the first %1 digits are right.</translation>
    </message>
    <message>
        <source>違います。桁数が違います（上から%1桁が合っています）。</source>
        <translation>Not right. The number of digits is wrong (the first %1 digits are right).</translation>
    </message>
    <message>
        <source>答え合わせ</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>答えを見る</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>答えを表示しました。</source>
        <translation>The answer is shown.</translation>
    </message>
</context>
<context>
    <name>SievePicture</name>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>「Break a public key…」で鍵を破っている間、因数分解の進み具合をここに描きます。</source>
        <translation>While Break a public key… breaks a key, the factoring&apos;s progress is drawn here.</translation>
    </message>
    <message>
        <source>%1ステップ（全体の数なし）</source>
        <translation>%1 steps (no total)</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>報告: %1</source>
        <translation>Reported: %1</translation>
    </message>
    <message>
        <source>試し割り</source>
        <translation>trial division</translation>
    </message>
    <message>
        <source>ロー法</source>
        <translation>rho</translation>
    </message>
    <message>
        <source>楕円曲線法</source>
        <translation>elliptic curves</translation>
    </message>
    <message>
        <source>二次ふるい法（そろえば線形代数）</source>
        <translation>quadratic sieve (then linear algebra)</translation>
    </message>
</context>
<context>
    <name>SizeChart</name>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1分</source>
        <translation>%1 minutes</translation>
    </message>
    <message>
        <source>%1時間</source>
        <translation>%1 hours</translation>
    </message>
    <message>
        <source>%1日</source>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>%1年</source>
        <translation>%1 years</translation>
    </message>
    <message>
        <source>「測る」を押すと、この計算機で鍵を破る時間を大きさを変えて測り、曲線を当てはめます。</source>
        <translation>Press “Measure” to time breaking keys of growing size on this computer and fit a curve through the times.</translation>
    </message>
    <message>
        <source>測った時間が鍵の大きさとともに増えていないので、曲線を当てはめられません。もう一度測ってください。</source>
        <translation>The measured times do not grow with the key&apos;s size, so no curve can be fitted. Please measure again.</translation>
    </message>
    <message>
        <source>当てはめた式: t = %1秒 × exp(%2 × √(ln n · ln ln n))&#x3000;（測った点からのずれ 平均約%3%）</source>
        <translation>Fitted formula: t = %1 s × exp(%2 × √(ln n · ln ln n))   (off the measured points by about %3% on average)</translation>
    </message>
    <message>
        <source>%1桁（%2ビット）: 約%3</source>
        <translation>%1 digits (%2 bits): about %3</translation>
    </message>
    <message>
        <source>法 n の桁数（縦軸は秒、対数目盛り）</source>
        <translation>Digits of the modulus n (upwards: seconds, on a log scale)</translation>
    </message>
    <message>
        <source>1分</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>1日</source>
        <translation>1 day</translation>
    </message>
    <message>
        <source>1年</source>
        <translation>1 year</translation>
    </message>
    <message>
        <source>宇宙の年齢</source>
        <translation>age of the universe</translation>
    </message>
    <message>
        <source>この計算機で測った時間</source>
        <translation>times measured on this computer</translation>
    </message>
    <message>
        <source>当てはめた曲線から延ばした予想</source>
        <translation>carried on from the fitted curve</translation>
    </message>
    <message>
        <source>鍵を破る時間を測っています。</source>
        <translation>Timing key breaks.</translation>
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
    <message>
        <source>途中の計算を表示(&amp;W)</source>
        <translation>Show the &amp;working</translation>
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
<context>
    <name>WorkingText</name>
    <message>
        <source>？</source>
        <comment>a value the learner has not yet answered</comment>
        <translation>?</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1 の探索&lt;/b&gt;: 時計の秒 %2 + %3 で乱数を初期化し（種 %4）、%5 から %5, %5 + 2, %5 + 4, …（5で終わるものは除く）を、3から100までの底で最大10回のミラー–ラビン判定にかけます。</source>
        <translation>&lt;b&gt;Search for %1&lt;/b&gt;: clock second %2 + %3 seeds the generator (seed %4); from %5 on it tests %5, %5 + 2, %5 + 4, … (those ending in 5 left out) with up to ten Miller–Rabin rounds, each with a base from 3 to 100.</translation>
    </message>
    <message>
        <source>退けた候補はありません。</source>
        <translation>No candidate was rejected.</translation>
    </message>
    <message>
        <source>%1回目の底で%2個</source>
        <translation>%2 by round %1</translation>
    </message>
    <message>
        <source>%1個の候補を退けました（%2）。</source>
        <translation>Candidates rejected: %1 (%2).</translation>
    </message>
    <message>
        <source>、</source>
        <comment>between the items of a list</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>最初の%1個を示します。</source>
        <translation>The first %1 of them:</translation>
    </message>
    <message>
        <source>すべて通過（p と同じ数）</source>
        <translation>all passed (equals p)</translation>
    </message>
    <message>
        <source>候補</source>
        <translation>candidate</translation>
    </message>
    <message>
        <source>通った底</source>
        <translation>bases passed</translation>
    </message>
    <message>
        <source>合成数の証拠の底</source>
        <translation>witness base</translation>
    </message>
    <message>
        <source>割り切る100未満の素数</source>
        <translation>prime below 100 dividing it</translation>
    </message>
    <message>
        <source>採用: %1 = %2。%3個の底 %4 をすべて通った強い確率的素数です。</source>
        <translation>Accepted: %1 = %2, a strong probable prime to all %3 bases %4.</translation>
    </message>
    <message>
        <source>%1 = %2（2進）: 2乗を%3回、掛け算を%4回し、そのたびに n で割った余りをとります。</source>
        <translation>%1 = %2 in binary: %3 squarings and %4 multiplications, each reduced modulo n.</translation>
    </message>
    <message>
        <source>指数が0なので、累乗は1です。</source>
        <translation>The exponent is 0, so the power is 1.</translation>
    </message>
    <message>
        <source>先頭のビット1: %1 = %2 から始めます。</source>
        <translation>Leading bit 1: start with %1 = %2.</translation>
    </message>
    <message>
        <source>（%1ステップを省略）</source>
        <translation>(%1 steps left out)</translation>
    </message>
    <message>
        <source>ビット</source>
        <translation>bit</translation>
    </message>
    <message>
        <source>2乗</source>
        <translation>square</translation>
    </message>
    <message>
        <source>mod n</source>
        <translation>mod n</translation>
    </message>
    <message>
        <source>× %1</source>
        <translation>× %1</translation>
    </message>
    <message>
        <source>ここまでの累乗</source>
        <translation>power so far</translation>
    </message>
    <message>
        <source>全%1ステップのうち、最初の%2ステップと最後の%3ステップを示します。</source>
        <translation>Of %1 steps, the first %2 and the last %3 are shown.</translation>
    </message>
    <message>
        <source>長さの文字 &apos;%1&apos;（バイト %2 = 50 + %3桁）のあとに、一の位からの数字 %4</source>
        <translation>the length character &apos;%1&apos; (byte %2 = 50 + %3 digits), then the digits, units first: %4</translation>
    </message>
    <message>
        <source>試し割り</source>
        <translation>trial division</translation>
    </message>
    <message>
        <source>残りが素数</source>
        <translation>what remained was prime</translation>
    </message>
    <message>
        <source>累乗根</source>
        <translation>perfect power</translation>
    </message>
    <message>
        <source>ロー法</source>
        <translation>rho</translation>
    </message>
    <message>
        <source>楕円曲線法</source>
        <translation>elliptic curves</translation>
    </message>
    <message>
        <source>二次ふるい法</source>
        <translation>quadratic sieve</translation>
    </message>
    <message>
        <source>鍵の作成の手順</source>
        <translation>Key creation, step by step</translation>
    </message>
    <message>
        <source>&lt;b&gt;試行 %1&lt;/b&gt;: 時計の秒 %2 で乱数を初期化し（種 %3）、候補 c1 = %4 と c2 = %5 を一の位から1桁ずつ引きました。</source>
        <translation>&lt;b&gt;Attempt %1&lt;/b&gt;: clock second %2 seeds the generator (seed %3), which draws the candidates c1 = %4 and c2 = %5, digit by digit from the units up.</translation>
    </message>
    <message>
        <source>φ = (p − 1)(q − 1) = %1 は13で割り切れるので、13にはφを法とする逆数がありません。この試行はやめて、時計が次の秒になるのを待ちました。</source>
        <translation>φ = (p − 1)(q − 1) = %1 is divisible by 13, so 13 has no inverse modulo φ: the attempt was abandoned, and the next waited for a later clock second.</translation>
    </message>
    <message>
        <source>鍵</source>
        <translation>The key</translation>
    </message>
    <message>
        <source>φ に答えると、d を求める表が現れます。</source>
        <translation>Answer φ to see the table that gives d.</translation>
    </message>
    <message>
        <source>d は e = %1 の φ を法とする逆数で、拡張ユークリッドの互除法で求めます。行2からの各行 i は、行 i−2 の余りを行 i−1 の余りで割って商と余りを求め、s と t を「行 i−2 の値 − 商 × 行 i−1 の値」とします。どの行でも 余り = s × φ + t × e です。黄色の行が最後の行、水色の2行はそれを作った行です。</source>
        <translation>d is the inverse of e = %1 modulo φ, found by the extended Euclidean algorithm. Each row i from row 2 on divides the remainder of row i−2 by that of row i−1 (the quotient), keeps the remainder, and takes s and t as row i−2&apos;s minus the quotient times row i−1&apos;s. In every row, remainder = s × φ + t × e. The yellow row is the last row; the two blue rows are the rows it was made from.</translation>
    </message>
    <message>
        <source>行</source>
        <translation>row</translation>
    </message>
    <message>
        <source>元の行</source>
        <translation>from rows</translation>
    </message>
    <message>
        <source>商</source>
        <translation>quotient</translation>
    </message>
    <message>
        <source>余り</source>
        <translation>remainder</translation>
    </message>
    <message>
        <source>最後の余りは %1 で、1ではありません。e には φ を法とする逆数がありません。</source>
        <translation>The last remainder is %1, not 1: e has no inverse modulo φ.</translation>
    </message>
    <message>
        <source>最後の行の t から d が求まります。d に答えてください。</source>
        <translation>The last row&apos;s t gives d. Please answer d.</translation>
    </message>
    <message>
        <source>最後の余りが1なので、t = %1 が e の逆数です。</source>
        <translation>The last remainder is 1, so t = %1 is the inverse of e.</translation>
    </message>
    <message>
        <source>t は負なので、φ を足して t + φ = %1 とします。</source>
        <translation>t is negative, so φ is added: t + φ = %1.</translation>
    </message>
    <message>
        <source>d = %1（鍵の d と同じです）</source>
        <translation>d = %1 (the key&apos;s d)</translation>
    </message>
    <message>
        <source>d = %1（鍵の d は %2 で、φ を法として同じ数です）</source>
        <translation>d = %1 (the key&apos;s d is %2, the same modulo φ)</translation>
    </message>
    <message>
        <source>検算: e × d = %1 = %2 × φ + %3 なので、e × d mod φ = %3 です。</source>
        <translation>Check: e × d = %1 = %2 × φ + %3, so e × d mod φ = %3.</translation>
    </message>
    <message>
        <source>暗号化の手順（レコードごと）</source>
        <translation>Encryption, record by record</translation>
    </message>
    <message>
        <source>復号化の手順（レコードごと）</source>
        <translation>Decryption, record by record</translation>
    </message>
    <message>
        <source>n は 255&lt;sup&gt;%1&lt;/sup&gt; = %2 より大きいので、どのバイトの累乗も n に届かず、どのレコードも n で割った余りをとられていません。レコードは m&lt;sup&gt;%1&lt;/sup&gt; そのもので、その %1 乗根からバイトが d なしで戻ります。この鍵の暗号文は、だれでも読めます。</source>
        <translation>n is larger than 255&lt;sup&gt;%1&lt;/sup&gt; = %2: no byte&apos;s power ever reaches n, so no record was reduced modulo n. Each record is m&lt;sup&gt;%1&lt;/sup&gt; itself, and its whole %1th root gives the byte back without d. With this key, anyone can read the cipher text.</translation>
    </message>
    <message>
        <source>レコード %1（平文の位置 %2、暗号文の位置 %3）</source>
        <translation>Record %1 (plain offset %2, cipher text offset %3)</translation>
    </message>
    <message>
        <source>ファイルでは: %1</source>
        <translation>In the file: %1</translation>
    </message>
    <message>
        <source>（手順の結果が暗号の結果と一致しません）</source>
        <translation>(the steps do not end at the cipher&apos;s own result)</translation>
    </message>
    <message>
        <source>この累乗は一度も n で割った余りをとられていないので、c の整数の e 乗根から d なしで m = %1 がわかります。</source>
        <translation>This power was never reduced modulo n: the whole e-th root of c gives m = %1 without d.</translation>
    </message>
    <message>
        <source>c はちょうど %1&lt;sup&gt;13&lt;/sup&gt; です。このバイトは d なしで読めます。</source>
        <translation>c is exactly %1&lt;sup&gt;13&lt;/sup&gt;: this byte can be read without d.</translation>
    </message>
    <message>
        <source>次のところで読むのをやめました: %1</source>
        <translation>Reading stopped at: %1</translation>
    </message>
    <message>
        <source>公開鍵を破る手順</source>
        <translation>Breaking the public key, step by step</translation>
    </message>
    <message>
        <source>n = %1 を二つの素数に分解しました:</source>
        <translation>n = %1 was split into two primes:</translation>
    </message>
    <message>
        <source>%1（%2、%3）</source>
        <translation>%1 (%2, %3)</translation>
    </message>
    <message>
        <source>素数と証明済み</source>
        <translation>proven prime</translation>
    </message>
    <message>
        <source>強い確率的素数</source>
        <translation>strong probable prime</translation>
    </message>
    <message>
        <source>p = %1、q = %2、p × q = %3</source>
        <translation>p = %1, q = %2, p × q = %3</translation>
    </message>
    <message>
        <source>二次ふるい法は %1 個の関係式を掛け合わせて、%2 を法とする平方の合同 x² ≡ y² (mod n) を作りました:</source>
        <translation>The quadratic sieve multiplied %1 relations together into a congruence of squares x² ≡ y² (mod n) for n = %2:</translation>
    </message>
    <message>
        <source>x は y とも −y とも違うので、gcd(x − y, n) = %1 は n の約数です。</source>
        <translation>x is neither y nor −y, so gcd(x − y, n) = %1 divides n.</translation>
    </message>
</context>
<context>
    <name>WorkingWindow</name>
    <message>
        <source>途中の計算</source>
        <translation>The working</translation>
    </message>
    <message>
        <source>練習: n、φ、d と最初のレコードの値を、答えるまで隠す</source>
        <translation>Practice: hide n, φ, d and the first record&apos;s value until I answer</translation>
    </message>
    <message>
        <source>鍵の作成</source>
        <translation>Key creation</translation>
    </message>
    <message>
        <source>バイトの位置でレコードを選ぶ:</source>
        <translation>Pick a record by its byte offset:</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>暗号化</source>
        <translation>Encryption</translation>
    </message>
    <message>
        <source>復号化</source>
        <translation>Decryption</translation>
    </message>
    <message>
        <source>公開鍵を破る</source>
        <translation>Breaking a key</translation>
    </message>
    <message>
        <source>因数分解が報告する進み具合です。二次ふるい法では見つけた関係式の数と必要な数、楕円曲線法では終えた曲線の数と予定の数、ロー法では手順の数を報告します。</source>
        <translation>The progress the factoring reports: the quadratic sieve reports the relations found of those needed, the elliptic-curve method the curves finished of those planned, and rho its steps.</translation>
    </message>
    <message>
        <source>大きさが大切な理由</source>
        <translation>Why size matters</translation>
    </message>
    <message>
        <source>測る（約30秒）</source>
        <translation>Measure (about 30 s)</translation>
    </message>
    <message>
        <source>最初のレコードの c</source>
        <translation>c of the first record</translation>
    </message>
    <message>
        <source>最初のバイト m</source>
        <translation>the first byte m</translation>
    </message>
    <message>
        <source>バイトの位置は0以上の整数で入力してください。</source>
        <translation>Please type the byte offset as a whole number from 0 up.</translation>
    </message>
    <message>
        <source>この鍵は、この窓を閉じていた間に作られました。手順を見るには、この窓を開いたまま鍵をもう一度作ってください。</source>
        <translation>This key was made while this window was closed. To see its working, create a key again with this window open.</translation>
    </message>
    <message>
        <source>「Key creation」のページで鍵を作ると、その手順がここに表示されます。</source>
        <translation>Create a key on the Create key page, and its working is shown here.</translation>
    </message>
    <message>
        <source>「Encryption」のページで暗号化すると、最初のレコードの手順がここに表示されます。</source>
        <translation>Encrypt a file on the Encrypt page, and the working of its first records is shown here.</translation>
    </message>
    <message>
        <source>「Decryption」のページで復号化すると、最初のレコードの手順がここに表示されます。</source>
        <translation>Decrypt a file on the Decrypt page, and the working of its first records is shown here.</translation>
    </message>
    <message>
        <source>位置 %1 のレコードはありません。</source>
        <translation>There is no record at offset %1.</translation>
    </message>
    <message>
        <source>公開鍵を破っています。終わると、p、q、φ と d を求める表がここに表示されます。</source>
        <translation>Breaking the public key. When it is done, p, q, φ and the table that gives d are shown here.</translation>
    </message>
    <message>
        <source>「Tools」の「Break a public key…」で鍵を破ると、p、q、φ と d を求める表がここに表示されます。</source>
        <translation>Break a key with Tools → Break a public key, and p, q, φ and the table that gives d are shown here.</translation>
    </message>
    <message>
        <source>点線は、それぞれの方法が始まったところです。</source>
        <translation> A dotted line marks where each method began.</translation>
    </message>
</context>
</TS>
