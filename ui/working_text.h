// The working of key creation, encryption, decryption and a broken key as
// rich text for the working window, from the data the cores recorded of the
// run the page just did: nothing here computes a step, it only lays the
// steps out in the window's language.
//
// In practice the learner is asked for some values before they are shown:
// a value in `hidden` appears as "？" wherever it (or a step that gives it
// away) would appear.
#pragma once

#include <QCoreApplication>
#include <QSet>
#include <QString>

#include "arith/digit_string.h"
#include "cipher/cipher_working.h"
#include "factor/key_recovery.h"
#include "keys/key_working.h"

namespace veltrim {

// The values the practice asks for.
enum class Answer { kN, kPhi, kD, kFirstRecord };

using HiddenAnswers = QSet<Answer>;

class WorkingText {
    Q_DECLARE_TR_FUNCTIONS(WorkingText)

public:
    // Of a long list, the first this many are shown, with the count.
    static constexpr std::size_t kStepsShown = 24;

    // A stored number as it is read, with a break allowed every ten digits
    // so that long numbers wrap.
    static QString Number(const DigitString& stored);

    static QString KeyCreation(const KeyWorking& working, const KeyPair& key, const HiddenAnswers& hidden);
    // `encrypting`: the records of an encryption, else of a decryption.
    // kFirstRecord hides the first record's result: c, or the byte.
    static QString Cipher(const CipherWorking& working, bool encrypting, const HiddenAnswers& hidden);
    static QString Recovery(const factor::KeyRecovery& recovery, const DigitString& e, const DigitString& n,
                            const KeyWorking& working);
    // The part shared by key creation and a broken key: phi, the table of
    // e modulo phi with the rows that feed each row marked, d and the check.
    static QString PrivateExponent(const KeyWorking& working, const DigitString& e, const DigitString& d,
                                   const HiddenAnswers& hidden);
};

}  // namespace veltrim
