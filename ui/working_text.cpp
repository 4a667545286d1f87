/*
 * Turns the recorded working of key creation, encryption, decryption and key breaking into
 * rich-text HTML. The public WorkingText methods build headings and paragraphs from the helpers
 * here. Number writes a stored digit string in reading order, Table and Paragraph wrap the
 * content, and Search and PowerSteps render the prime searches and modular powers. HiddenAnswers
 * chooses which final values become a bold question mark for the learner to work out. KeyCreation
 * and Recovery both end with PrivateExponent, which draws the extended Euclid table for d.
 */
#include "ui/working_text.h"

#include <vector>

namespace veltrim {
namespace {

// Plain text must pass through this before it enters the HTML; content passed as rich text is not
// escaped.
QString Html(const QString& text) { return text.toHtmlEscaped(); }

// Puts the minus sign U+2212, not a hyphen, before the magnitude.
QString Signed(const SignedDigits& x) { return (x.negative ? QStringLiteral("−") : QString()) + WorkingText::Number(x.magnitude); }

QString Hidden() { return QStringLiteral("<b>%1</b>").arg(WorkingText::tr("？", "a value the learner has not yet answered")); }

QString List(const std::vector<int>& values) {
    QStringList items;
    for (int v : values) items << QString::number(v);
    return items.join(QStringLiteral(", "));
}

// A table: the header row, then the rows; each row may carry a background.
struct TableRow {
    QStringList cells;  // rich text
    QString background;
};

// Header cells are escaped here, but row cells are inserted as given, so callers pass them as
// ready rich text.
QString Table(const QStringList& header, const std::vector<TableRow>& rows) {
    QString html = QStringLiteral("<table border='1' cellspacing='0' cellpadding='3'><tr>");
    for (const QString& h : header) html += QStringLiteral("<th>") + Html(h) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (const TableRow& row : rows) {
        // A row's background, when set, is written as an inline CSS color on its tr.
        html += row.background.isEmpty() ? QStringLiteral("<tr>")
                                         : QStringLiteral("<tr style='background-color:%1'>").arg(row.background);
        for (const QString& cell : row.cells) html += QStringLiteral("<td align='right'>") + cell + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString Paragraph(const QString& rich) { return QStringLiteral("<p>") + rich + QStringLiteral("</p>"); }

QString Search(const PrimeSearchWorking& search, const QString& name, const QString& start, int seed_offset) {
    QString html = Paragraph(WorkingText::tr("<b>%1 の探索</b>: 時計の秒 %2 + %3 で乱数を初期化し（種 %4）、%5 から %5, %5 + 2, "
                                             "%5 + 4, …（5で終わるものは除く）を、3から100までの底で最大10回のミラー–ラビン判定にかけます。")
                                 .arg(name)
                                 .arg(search.reading)
                                 .arg(seed_offset)
                                 .arg(search.seed)
                                 .arg(start));
    // With no rejections, the table is left out and only the accepted value follows.
    if (search.rejected == 0) {
        html += Paragraph(WorkingText::tr("退けた候補はありません。"));
    } else {
        QStringList rounds;
        for (std::size_t r = 0; r < search.rejected_in_round.size(); ++r) {
            // Only rounds that rejected something are listed, numbered from 1: counts {0, 3, 1}
            // list round 2 with 3 and round 3 with 1.
            if (search.rejected_in_round[r] != 0)
                rounds << WorkingText::tr("%1回目の底で%2個").arg(r + 1).arg(search.rejected_in_round[r]);
        }
        html += Paragraph(WorkingText::tr("%1個の候補を退けました（%2）。").arg(search.rejected).arg(rounds.join(WorkingText::tr("、", "between the items of a list"))));
        // The sample may hold fewer candidates than were rejected; the note then says that only
        // the first ones are shown.
        if (search.sample.size() < search.rejected) {
            html += Paragraph(WorkingText::tr("最初の%1個を示します。").arg(search.sample.size()));
        }
        std::vector<TableRow> rows;
        for (const CandidateWorking& c : search.sample) {
            // A passed candidate is the accepted prime; it is shown on a yellow row with all its
            // bases.
            if (c.passed) {
                rows.push_back({{WorkingText::Number(c.value), List(c.bases), WorkingText::tr("すべて通過（p と同じ数）"), QString()},
                                QStringLiteral("#fff3c0")});
                continue;
            }
            // For a rejected candidate, the last base tried is the witness of compositeness and
            // the earlier bases are those it passed; a small_factor of 0 shows a dash.
            const std::vector<int> before(c.bases.begin(), c.bases.end() - 1);
            rows.push_back({{WorkingText::Number(c.value), List(before), QString::number(c.bases.back()),
                             c.small_factor != 0 ? QString::number(c.small_factor) : QStringLiteral("—")},
                            QString()});
        }
        html += Table({WorkingText::tr("候補"), WorkingText::tr("通った底"), WorkingText::tr("合成数の証拠の底"),
                       WorkingText::tr("割り切る100未満の素数")},
                      rows);
    }
    html += Paragraph(WorkingText::tr("採用: %1 = %2。%3個の底 %4 をすべて通った強い確率的素数です。")
                          .arg(name, WorkingText::Number(search.accepted.value))
                          .arg(search.accepted.bases.size())
                          .arg(List(search.accepted.bases)));
    return html;
}

QString PowerSteps(const PowerWorking& power, const QString& base, const QString& exponent, bool hide_last) {
    QString html = Paragraph(WorkingText::tr("%1 = %2（2進）: 2乗を%3回、掛け算を%4回し、そのたびに n で割った余りをとります。")
                                 .arg(exponent, QString::fromStdString(power.bits))
                                 .arg(power.squarings)
                                 .arg(power.multiplies));
    // An empty start means the exponent is 0, so the result is 1 with no steps.
    if (power.start.empty()) return html + Paragraph(WorkingText::tr("指数が0なので、累乗は1です。"));
    html += Paragraph(WorkingText::tr("先頭のビット1: %1 = %2 から始めます。").arg(base, WorkingText::Number(power.start)));
    // Of a long power, the first steps and the last few, which end at the
    // result, with the count of those left out between them.
    constexpr std::size_t kLastSteps = 4;
    const std::size_t count = power.steps.size();
    // Steps are cut only when there are more than kStepsShown. The first kStepsShown − 4 are
    // shown, then one ellipsis row that counts the count − kStepsShown left out, then the last 4,
    // so kStepsShown steps appear in all.
    const bool cut = count > WorkingText::kStepsShown;
    std::vector<TableRow> rows;
    for (std::size_t i = 0; i < count; ++i) {
        if (cut && i == WorkingText::kStepsShown - kLastSteps) {
            rows.push_back({{QStringLiteral("…"),
                             WorkingText::tr("（%1ステップを省略）").arg(count - WorkingText::kStepsShown), QString(),
                             QString(), QString(), QString()},
                            QString()});
            // Jumps to the first of the last four steps; the rest of the body draws it, and the
            // loop continues from there.
            i = count - kLastSteps;
        }
        const PowerStep& step = power.steps[i];
        // When hiding, only the last step's reduced value is replaced, because that value is the
        // power's result: the product if the step multiplied, otherwise the square.
        const bool hide = hide_last && i + 1 == count;
        const QString last_square = hide && !step.multiplied ? Hidden() : WorkingText::Number(step.square_reduced);
        // Steps that multiply by the base get a light blue row.
        rows.push_back({{QString(QChar::fromLatin1(step.bit)), WorkingText::Number(step.square), last_square,
                         step.multiplied ? WorkingText::Number(step.product) : QStringLiteral("—"),
                         step.multiplied ? (hide ? Hidden() : WorkingText::Number(step.product_reduced)) : QStringLiteral("—"),
                         base + QStringLiteral("<sup>") + WorkingText::Number(step.exponent) + QStringLiteral("</sup>")},
                        step.multiplied ? QStringLiteral("#e8f0ff") : QString()});
    }
    html += Table({WorkingText::tr("ビット"), WorkingText::tr("2乗"), WorkingText::tr("mod n"),
                   WorkingText::tr("× %1").arg(base), WorkingText::tr("mod n"), WorkingText::tr("ここまでの累乗")},
                  rows);
    if (cut) {
        html += Paragraph(WorkingText::tr("全%1ステップのうち、最初の%2ステップと最後の%3ステップを示します。")
                              .arg(count)
                              .arg(WorkingText::kStepsShown - kLastSteps)
                              .arg(kLastSteps));
    }
    return html;
}

QString Character(unsigned byte) {
    // Only printable ASCII from 0x20 to 0x7E gets its character shown; other bytes show only their
    // number.
    if (byte >= 0x20 && byte < 0x7F) return QStringLiteral(" '") + Html(QString(QChar::fromLatin1(static_cast<char>(byte)))) + u'\'';
    return {};
}

QString RecordText(const std::string& record) {
    // The first byte is the length character, whose code minus 50 is the digit count; '5' (53)
    // means 3 digits. The rest are the digits, ones first.
    const unsigned length = static_cast<unsigned char>(record[0]);
    return WorkingText::tr("長さの文字 '%1'（バイト %2 = 50 + %3桁）のあとに、一の位からの数字 %4")
        .arg(Html(QString(QChar::fromLatin1(record[0]))))
        .arg(length)
        .arg(static_cast<int>(length) - 50)
        .arg(QStringLiteral("<tt>") + Html(QString::fromLatin1(record.substr(1))) + QStringLiteral("</tt>"));
}

QString MethodName(factor::FactorMethod method) {
    switch (method) {
        case factor::FactorMethod::kTrialDivision: return WorkingText::tr("試し割り");
        case factor::FactorMethod::kPrimeInput: return WorkingText::tr("残りが素数");
        case factor::FactorMethod::kPerfectPower: return WorkingText::tr("累乗根");
        case factor::FactorMethod::kRho: return WorkingText::tr("ロー法");
        case factor::FactorMethod::kEllipticCurve: return WorkingText::tr("楕円曲線法");
        case factor::FactorMethod::kQuadraticSieve: return WorkingText::tr("二次ふるい法");
    }
    // Reached only for a method outside the listed cases, giving an empty name.
    return {};
}

}  // namespace

// The stored digits are reversed into reading order; up to 20 characters are returned as they are.
QString WorkingText::Number(const DigitString& stored) {
    const QString written = QString::fromStdString(ReverseText(stored));
    if (written.size() <= 20) return written;
    QString spaced;
    // Longer numbers are cut into groups of ten with zero-width spaces between them, so a table
    // cell can wrap: 25 digits become groups of 10, 10 and 5.
    for (qsizetype i = 0; i < written.size(); i += 10) {
        if (i != 0) spaced += QChar(0x200B);  // a zero-width space: a place to wrap
        spaced += written.mid(i, 10);
    }
    return spaced;
}

QString WorkingText::KeyCreation(const KeyWorking& working, const KeyPair& key, const HiddenAnswers& hidden) {
    QString html = QStringLiteral("<h3>") + Html(tr("鍵の作成の手順")) + QStringLiteral("</h3>");
    // Each attempt shows its clock reading, seed and candidates, then the p and q searches with
    // seed offsets 1 and 2.
    for (std::size_t i = 0; i < working.attempts.size(); ++i) {
        const AttemptWorking& a = working.attempts[i];
        html += Paragraph(tr("<b>試行 %1</b>: 時計の秒 %2 で乱数を初期化し（種 %3）、候補 c1 = %4 と c2 = %5 を一の位から1桁ずつ引きました。")
                              .arg(i + 1)
                              .arg(a.reading)
                              .arg(a.seed)
                              .arg(Number(a.candidate1), Number(a.candidate2)));
        html += Search(a.p, QStringLiteral("p"), QStringLiteral("c1"), 1);
        html += Search(a.q, QStringLiteral("q"), QStringLiteral("c2"), 2);
        // An abandoned attempt is one whose φ is divisible by 13; the text says that the program
        // waited for the next second.
        if (a.abandoned) {
            html += Paragraph(tr("φ = (p − 1)(q − 1) = %1 は13で割り切れるので、13にはφを法とする逆数がありません。"
                                 "この試行はやめて、時計が次の秒になるのを待ちました。")
                                  .arg(Number(a.abandoned_phi)));
        }
    }
    html += QStringLiteral("<h3>") + Html(tr("鍵")) + QStringLiteral("</h3>");
    html += Paragraph(QStringLiteral("n = p × q = %1 × %2 = %3")
                          .arg(Number(key.p), Number(key.q), hidden.contains(Answer::kN) ? Hidden() : Number(working.n)));
    return html + PrivateExponent(working, key.e, key.d, hidden);
}

QString WorkingText::PrivateExponent(const KeyWorking& working, const DigitString& e, const DigitString& d,
                                     const HiddenAnswers& hidden) {
    const InverseTable& table = working.table;
    const bool hide_phi = hidden.contains(Answer::kPhi), hide_d = hidden.contains(Answer::kD);
    QString html = Paragraph(QStringLiteral("φ = (p − 1)(q − 1) = %1 × %2 = %3")
                                 .arg(Number(working.p_minus_1), Number(working.q_minus_1),
                                      hide_phi ? Hidden() : Number(working.phi)));
    // With no table rows, only the φ line is given.
    if (table.rows.empty()) return html;
    // While φ is a question, the table is withheld and only a hint is added.
    if (hide_phi) return html + Paragraph(tr("φ に答えると、d を求める表が現れます。"));
    html += Paragraph(tr("d は e = %1 の φ を法とする逆数で、拡張ユークリッドの互除法で求めます。"
                         "行2からの各行 i は、行 i−2 の余りを行 i−1 の余りで割って商と余りを求め、"
                         "s と t を「行 i−2 の値 − 商 × 行 i−1 の値」とします。どの行でも 余り = s × φ + t × e です。"
                         "黄色の行が最後の行、水色の2行はそれを作った行です。")
                          .arg(Number(e)));
    const int last = static_cast<int>(table.rows.size()) - 1;
    // The last row's two source rows get a light blue background, and the last row itself is
    // yellow.
    const int* feeds = table.rows.back().from_rows;
    std::vector<TableRow> rows;
    for (int i = 0; i <= last; ++i) {
        const InverseTableRow& row = table.rows[static_cast<std::size_t>(i)];
        // A negative first source marks a starting row, which is shown with a dash.
        const QString from = row.from_rows[0] < 0 ? QStringLiteral("—")
                                                  : QStringLiteral("%1, %2").arg(row.from_rows[0]).arg(row.from_rows[1]);
        QString background;
        if (i == last) {
            background = QStringLiteral("#fff3a0");
        } else if (i == feeds[0] || i == feeds[1]) {
            background = QStringLiteral("#d8ecff");
        }
        // When d is a question, only the last row's t is hidden, since d comes from it.
        rows.push_back({{QString::number(i), from, row.quotient.empty() ? QStringLiteral("—") : Number(row.quotient),
                         Number(row.remainder), Signed(row.s), i == last && hide_d ? Hidden() : Signed(row.t)},
                        background});
    }
    html += Table({tr("行"), tr("元の行"), tr("商"), tr("余り"), QStringLiteral("s"), QStringLiteral("t")}, rows);
    // A final remainder other than 1 means e has no inverse modulo φ; the gcd is shown and the
    // text ends there.
    if (!table.invertible) {
        return html + Paragraph(tr("最後の余りは %1 で、1ではありません。e には φ を法とする逆数がありません。").arg(Number(table.gcd)));
    }
    if (hide_d) return html + Paragraph(tr("最後の行の t から d が求まります。d に答えてください。"));
    const SignedDigits& t = table.rows.back().t;
    QString inverse = tr("最後の余りが1なので、t = %1 が e の逆数です。").arg(Signed(t));
    // A negative t is lifted by φ: with e = 13 and φ = 40, t = −3 since 13 × (−3) = −39 ≡ 1, and
    // the inverse is 37.
    if (t.negative) inverse += tr("t は負なので、φ を足して t + φ = %1 とします。").arg(Number(table.inverse));
    html += Paragraph(inverse);
    // table_gives_d tells whether the table's inverse equals the key's d; otherwise both are shown
    // as equal modulo φ.
    html += Paragraph(working.table_gives_d ? tr("d = %1（鍵の d と同じです）").arg(Number(table.inverse))
                                            : tr("d = %1（鍵の d は %2 で、φ を法として同じ数です）").arg(Number(table.inverse), Number(d)));
    // The check writes e × d as a multiple of φ plus a remainder, and prints that remainder as e ×
    // d mod φ.
    html += Paragraph(tr("検算: e × d = %1 = %2 × φ + %3 なので、e × d mod φ = %3 です。")
                          .arg(Number(table.product), Number(table.product_multiple), Number(table.product_mod_m)));
    return html;
}

QString WorkingText::Cipher(const CipherWorking& working, bool encrypting, const HiddenAnswers& hidden) {
    QString html = QStringLiteral("<h3>") + Html(encrypting ? tr("暗号化の手順（レコードごと）") : tr("復号化の手順（レコードごと）")) +
                   QStringLiteral("</h3>");
    // The exponent named in the unreduced warning: e when encrypting, the number 13 when
    // decrypting.
    const QString e = encrypting ? QStringLiteral("e") : QStringLiteral("13");
    // never_reduced is a warning for the whole key: no byte's power reaches n, so every record is
    // an exact power.
    if (working.never_reduced) {
        html += Paragraph(QStringLiteral("<span style='color:#b00000'>") +
                          tr("n は 255<sup>%1</sup> = %2 より大きいので、どのバイトの累乗も n に届かず、どのレコードも n で割った余りを"
                             "とられていません。レコードは m<sup>%1</sup> そのもので、その %1 乗根からバイトが d なしで戻ります。"
                             "この鍵の暗号文は、だれでも読めます。")
                              .arg(e, Number(working.largest_power)) +
                          QStringLiteral("</span>"));
    }
    for (std::size_t i = 0; i < working.records.size(); ++i) {
        const RecordWorking& r = working.records[i];
        // Only the first record shown, and only when it is record 0, is hidden for the
        // kFirstRecord answer.
        const bool hide = i == 0 && r.index == 0 && hidden.contains(Answer::kFirstRecord);
        html += QStringLiteral("<h4>") +
                Html(tr("レコード %1（平文の位置 %2、暗号文の位置 %3）").arg(r.index + 1).arg(r.index).arg(r.cipher_offset)) +
                QStringLiteral("</h4>");
        // Encryption runs from the byte to the power to the file record; decryption runs the other
        // way, from the file record through the power to the byte.
        if (encrypting) {
            html += Paragraph(QStringLiteral("m = %1%2; c = m<sup>e</sup> mod n").arg(r.byte).arg(Character(r.byte)));
            html += PowerSteps(r.power, QStringLiteral("m"), QStringLiteral("e"), hide);
            html += Paragraph(QStringLiteral("c = ") + (hide ? Hidden() : Number(r.power.result)));
            html += Paragraph(tr("ファイルでは: %1").arg(hide ? Hidden() : RecordText(r.record)));
        } else {
            html += Paragraph(tr("ファイルでは: %1").arg(RecordText(r.record)));
            html += Paragraph(QStringLiteral("c = %1; m = c<sup>d</sup> mod n").arg(Number(r.value)));
            html += PowerSteps(r.power, QStringLiteral("c"), QStringLiteral("d"), hide);
            html += Paragraph(QStringLiteral("m = ") + (hide ? Hidden() : Number(r.power.result) + Character(r.byte)));
        }
        // A mismatch between the traced steps and the cipher's own result is reported under the
        // record.
        if (!r.agrees) html += Paragraph(tr("（手順の結果が暗号の結果と一致しません）"));
        // When the whole key is unreduced, the warning above already covers it, so the note for
        // each record is left out when encrypting.
        if (r.root && encrypting && !working.never_reduced) {
            html += Paragraph(tr("この累乗は一度も n で割った余りをとられていないので、c の整数の e 乗根から d なしで m = %1 がわかります。")
                                  .arg(hide ? Hidden() : QString::number(*r.root)));
        } else if (r.root && !encrypting) {
            html += Paragraph(tr("c はちょうど %1<sup>13</sup> です。このバイトは d なしで読めます。").arg(hide ? Hidden() : QString::number(*r.root)));
        }
    }
    // stopped holds the point where reading ended early, if it did.
    if (!working.stopped.empty()) {
        html += Paragraph(tr("次のところで読むのをやめました: %1").arg(Html(QString::fromLatin1(working.stopped))));
    }
    return html;
}

QString WorkingText::Recovery(const factor::KeyRecovery& recovery, const DigitString& e, const DigitString& n,
                              const KeyWorking& working) {
    QString html = QStringLiteral("<h3>") + Html(tr("公開鍵を破る手順")) + QStringLiteral("</h3>");
    html += Paragraph(tr("n = %1 を二つの素数に分解しました:").arg(Number(n)));
    QStringList factors;
    // Each factor shows the method that found it and whether its primality is proven or probable.
    for (const factor::PrimeFactor& f : recovery.factorization.factors) {
        factors << tr("%1（%2、%3）")
                       .arg(Number(f.prime), MethodName(f.method),
                            f.certainty == factor::Certainty::kProven ? tr("素数と証明済み") : tr("強い確率的素数"));
    }
    html += QStringLiteral("<ul><li>") + factors.join(QStringLiteral("</li><li>")) + QStringLiteral("</li></ul>");
    html += Paragraph(tr("p = %1、q = %2、p × q = %3").arg(Number(recovery.p), Number(recovery.q), Number(working.n)));
    // One paragraph per square split from the quadratic sieve, with x, y and the factor from gcd(x
    // − y, n).
    for (const factor::SquareSplit& split : recovery.factorization.square_splits) {
        html += Paragraph(tr("二次ふるい法は %1 個の関係式を掛け合わせて、%2 を法とする平方の合同 x² ≡ y² (mod n) を作りました:")
                              .arg(split.relations)
                              .arg(Number(split.n)));
        html += Paragraph(QStringLiteral("x = %1<br>y = %2").arg(Number(split.x), Number(split.y)));
        html += Paragraph(tr("x は y とも −y とも違うので、gcd(x − y, n) = %1 は n の約数です。").arg(Number(split.factor)));
    }
    // An empty HiddenAnswers shows every value of the d table.
    return html + PrivateExponent(working, e, recovery.d, {});
}

}  // namespace veltrim
