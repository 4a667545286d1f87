#include "ui/page_services.h"

#include <QSaveFile>

#include <algorithm>
#include <exception>
#include <new>
#include <cstdint>
#include <utility>

namespace veltrim {
namespace {

QByteArray InTextForm(const QByteArray& content) {
    if (!content.contains('\n')) return content;  // no copy of a cipher text, which has no line feed
    QByteArray out = content;
    out.replace("\n", "\r\n");
    return out;
}

// Bytes are written in slices of this many, asking `progress` between.
constexpr qsizetype kWriteSlice = 16 * 1024 * 1024;

// Writes `bytes` to a temporary file beside `path` and renames it into place
// once complete; true then.  On failure or cancel nothing is left behind and
// a former file at `path` stays as it was.
bool WriteWholeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions,
                    Progress& progress) {
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written && permissions != QFileDevice::Permissions{}) written = file.setPermissions(permissions);
    for (qsizetype pos = 0; written && pos < bytes.size(); pos += kWriteSlice) {
        const qsizetype slice = std::min(kWriteSlice, bytes.size() - pos);
        written = progress.Report(std::uint64_t(pos), std::uint64_t(bytes.size())) &&
                  file.write(bytes.constData() + pos, slice) == slice;
    }
    written = written && progress.Report(std::uint64_t(bytes.size()), std::uint64_t(bytes.size())) && file.commit();
    if (!written) file.cancelWriting();
    return written;
}

}  // namespace

QString SaveFailedMessage() {
    return QStringLiteral("選んだファイルに書き込めませんでした。何も保存されていません。");
}

PageServices::PageServices(Platform& platform, QWidget& window) : platform_(platform), window_(window) {
    // "All files (*)" is there for a reader who takes "*.*" for names with a dot.
    open_dialog_.filter = QStringLiteral(
        "テキストファイル（*.txt）|*.txt|データファイル（*.dat）|*.dat|All files (*)|*|すべてのファイル（*.*）|*.*");
    save_dialog_.filter = QStringLiteral(
        "テキストファイル（*.txt）|*.txt|データファイル（*.dat）|*.dat|すべてのファイル(*.*)|*.*");
}

void PageServices::ShowMessage(const QString& text) const { platform_.ShowMessage(&window_, text); }

void PageServices::Guard(const std::function<void()>& handler) const {
    try {
        handler();
    } catch (const HandlerError& error) {
        platform_.ShowError(&window_, error.Message());
    } catch (const std::bad_alloc&) {
        platform_.ShowError(&window_, QStringLiteral("メモリが足りません。"));
    } catch (const std::exception& error) {
        platform_.ShowError(&window_, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        platform_.ShowError(&window_, QStringLiteral("予期しないエラーが起きました。"));
    }
}

QString PageServices::RunOpenDialog() { return platform_.RunOpenDialog(&window_, open_dialog_); }

bool PageServices::RunLongWork(const QString& what, WorkUnit unit, LongWork::Body body, OnCancel on_cancel) {
    if (long_work_.Run(platform_, &window_, what, unit, std::move(body), on_cancel)) return true;
    ShowMessage(WorkCancelledMessage());
    return false;
}

void PageServices::SaveWithDialog(const SaveTexts& texts, const QByteArray& content, FileForm form,
                                  QFileDevice::Permissions permissions) {
    ShowMessage(texts.announcement);
    const QString path = platform_.RunSaveDialog(&window_, save_dialog_);
    if (path.isEmpty()) {
        ShowMessage(texts.complaint);
        return;
    }
    const QByteArray bytes = form == FileForm::kText ? InTextForm(content) : content;
    bool written = false;
    if (!RunLongWork(QStringLiteral("保存しています。"), WorkUnit::kBytes,
                     [&](Progress& progress) { written = WriteWholeFile(path, bytes, permissions, progress); })) {
        return;
    }
    if (!written) {
        ShowMessage(SaveFailedMessage());
        return;
    }
    ShowMessage(texts.prefix + path + QStringLiteral("\nに保存されました。"));
}

}  // namespace veltrim
