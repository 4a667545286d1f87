#include "ui/page_services.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <new>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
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

// Writes `bytes` to `path`, replacing a former file only once complete; 0
// then.  On failure returns the errno, and nothing is left behind: a former
// file stays as it was.  Cancelled, returns -1 with the same effect.
int WriteWholeFile(const QString& path, const QByteArray& bytes, fileio::FileModes modes, Progress& progress) {
    int error_number = 0;
    std::optional<fileio::OutputFile> file = fileio::OutputFile::Open(path.toStdString(), modes, error_number);
    if (!file) return error_number;
    const auto total = std::uint64_t(bytes.size());
    for (qsizetype pos = 0; pos < bytes.size(); pos += kWriteSlice) {
        if (!progress.Report(std::uint64_t(pos), total)) return -1;
        file->Write(std::string_view(bytes.constData() + pos, std::size_t(std::min(kWriteSlice, bytes.size() - pos))));
    }
    const fileio::CommitResult result = file->Commit(&progress);  // reports every byte done
    if (result.status == fileio::CommitStatus::kStopped) return -1;
    return result.error_number;
}

// Why a save failed: the save's own refusals in the window's language, the
// system's text for any other error number.
QString SaveFailureReason(int failure) {
    switch (failure) {
        case fileio::kForeignFileInSharedFolder:
            return QCoreApplication::translate(
                "PageServices",
                "他のユーザーのファイルが、誰でも書き込める共有フォルダー（/tmp など）にあります。"
                "書いた内容をその人に読まれたり持たれたりしないよう、置き換えません。");
        case fileio::kForeignLinkInSharedFolder:
            return QCoreApplication::translate(
                "PageServices",
                "他のユーザーのシンボリックリンクが、誰でも書き込める共有フォルダー（/tmp など）にあります。"
                "書いた内容を別の場所へ送られないよう、たどりません。");
        default: return QString::fromLocal8Bit(fileio::ErrorText(failure));
    }
}

}  // namespace

QString SaveFailedMessage() {
    return QCoreApplication::translate("PageServices", "選んだファイルに書き込めませんでした。何も保存されていません。");
}

PageServices::PageServices(Platform& platform, QWidget& window) : platform_(platform), window_(window) {
    // "All files (*)" is there for a reader who takes "*.*" for names with a dot.
    open_dialog_.filter = QCoreApplication::translate(
        "FileDialogs",
        "テキストファイル（*.txt）|*.txt|データファイル（*.dat）|*.dat|All files (*)|*|すべてのファイル（*.*）|*.*");
    // The files opened are of any kind (cipher text has no fixed extension):
    // the Open dialogs start on every file, not on "*.txt".
    open_dialog_.filter_index = int(open_dialog_.Descriptions().size()) - 1;
    key_dialog_.filter = open_dialog_.filter;
    key_dialog_.filter_index = open_dialog_.filter_index;
    save_dialog_.filter = QCoreApplication::translate(
        "FileDialogs",
        "テキストファイル（*.txt）|*.txt|データファイル（*.dat）|*.dat|すべてのファイル(*.*)|*.*");
}

void PageServices::ShowMessage(const QString& text) const { platform_.ShowMessage(&window_, text); }

void PageServices::Guard(const std::function<void()>& handler, QWidget* over) const {
    QWidget* parent = over != nullptr ? over : &window_;
    try {
        handler();
    } catch (const HandlerError& error) {
        platform_.ShowError(parent, error.Message());
    } catch (const std::bad_alloc&) {
        platform_.ShowError(parent, QCoreApplication::translate("Errors", "メモリが足りません。"));
    } catch (const std::exception& error) {
        platform_.ShowError(parent, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        platform_.ShowError(parent, QCoreApplication::translate("Errors", "予期しないエラーが起きました。"));
    }
    if (after_handler_) after_handler_();
}

void PageServices::BindClick(QAbstractButton& button, std::function<void()> handler, QWidget* over) const {
    QObject::connect(&button, &QAbstractButton::clicked, &button,
                     [this, handler = std::move(handler), over] { Guard(handler, over); });
}

QString PageServices::RunOpenDialog() { return platform_.RunOpenDialog(&window_, open_dialog_); }

QString PageServices::RunKeyFileDialog() {
    // Until a key file is chosen, the folder of the last file opened, but
    // never that file: it is a plain or cipher file, not a key.
    const bool no_key_yet = key_dialog_.file_name.isEmpty() || key_dialog_.file_name.endsWith(u'/');
    if (no_key_yet && !open_dialog_.file_name.isEmpty())
        key_dialog_.file_name = QFileInfo(open_dialog_.file_name).absolutePath() + u'/';
    return platform_.RunOpenDialog(&window_, key_dialog_);
}

bool PageServices::RunLongWork(const QString& what, WorkUnit unit, LongWork::Body body, OnCancel on_cancel) {
    if (long_work_.Run(platform_, &window_, what, unit, std::move(body), on_cancel)) return true;
    ShowMessage(WorkCancelledMessage());
    return false;
}

void PageServices::SaveWithDialog(const SaveTexts& texts, const QByteArray& content, FileForm form,
                                  fileio::FileModes modes) {
    ShowMessage(texts.announcement);
    // A name proposed by another page's save is one Enter away from being
    // replaced by the wrong content: propose this save's own, or the folder.
    const QString own = saved_by_.value(texts.announcement);
    if (!own.isEmpty()) {
        save_dialog_.file_name = own;
    } else if (!save_dialog_.file_name.isEmpty() && !save_dialog_.file_name.endsWith(u'/')) {
        save_dialog_.file_name = QFileInfo(save_dialog_.file_name).absolutePath() + u'/';
    }
    const QString path = platform_.RunSaveDialog(&window_, save_dialog_);
    if (path.isEmpty()) {
        ShowMessage(texts.complaint);
        return;
    }
    saved_by_.insert(texts.announcement, path);
    const QByteArray bytes = form == FileForm::kText ? InTextForm(content) : content;
    int failure = 0;
    if (!RunLongWork(QCoreApplication::translate("PageServices", "保存しています。"), WorkUnit::kBytes,
                     [&](Progress& progress) { failure = WriteWholeFile(path, bytes, modes, progress); })) {
        return;
    }
    if (failure != 0) {
        const QString reason = failure > 0 ? SaveFailureReason(failure) : WorkCancelledMessage();
        ShowMessage(SaveFailedMessage() + u'\n' + path + u'\n' + reason);
        return;
    }
    ShowMessage(texts.prefix + path + QCoreApplication::translate("PageServices", "\nに保存されました。"));
}

}  // namespace veltrim
