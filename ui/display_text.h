// How the pages show bytes of any kind (a chosen file, decrypted bytes) in a
// text box.  What is shown is a view only; the work and the saved files
// always use the bytes themselves.
#pragma once

#include <QByteArray>
#include <QString>

namespace veltrim {

// Files and results above this many bytes are shown in part.
inline constexpr qsizetype kShowLimit = 512 * 1024;

// The text a box shows for `bytes`:
// - decoded as UTF-8 when the bytes are valid UTF-8, else as Shift-JIS
//   (code page 932) when they are valid Shift-JIS, else byte by byte: ASCII
//   as itself, A0-FF as Latin-1, 80-9F as U+FFFD;
// - line feeds (and CR LF pairs) break lines and tabs stay; every other
//   control character, NUL included, is shown as its visible picture
//   (U+2400 + code, U+2421 for DEL);
// - beyond `limit` bytes only the beginning is decoded (a character cut in two
//   at the limit is left out); a caller shows CutNote() with it.
QString DisplayText(const QByteArray& bytes, qsizetype limit = kShowLimit);

// The line that tells that only the first `shown` of `whole` bytes are shown.
QString CutNote(qsizetype shown, qsizetype whole);

}  // namespace veltrim
