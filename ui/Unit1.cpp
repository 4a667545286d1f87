#include "ui/Unit1.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "ui/Unit2.h"
#include "ui/break_key_dialog.h"
#include "ui/calc_page.h"
#include "ui/cipher_pages.h"
#include "ui/controls.h"
#include "ui/key_page.h"

namespace veltrim {
namespace {

constexpr int kClientWidth = 500;
constexpr int kClientHeight = 659;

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

TForm1::TForm1(Platform& platform) : platform_(platform) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veltrim"));
    setFont(WindowFont(12));
    SetColor(*this, QPalette::Window, colors::kBtnFace);
    SetColor(*this, QPalette::WindowText, colors::kWindowText);
    OpenDialog1.filter = QStringLiteral(
        "テキストファイル（*.txt）|*.txt|データファイル（*.dat）|*.dat|すべてのファイル（*.*）|*.*");
    SaveDialog1.filter = QStringLiteral(
        "テキストファイル（*.txt）|*.txt|データファイル（*.dat）|*.dat|すべてのファイル(*.*)|*.*");
    CreateMenu();
    CreatePages();
    BindButtons();

    // The client area is the central widget; the menu bar sits above it.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

TForm1::~TForm1() = default;

void TForm1::CreateMenu() {
    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    N1 = File1->addAction(QStringLiteral("&End"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, [this] { Guard(&TForm1::N1Click); });

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("Tools1"));
    QAction* break_key = tools->addAction(QStringLiteral("&Break a public key..."));
    break_key->setObjectName(QStringLiteral("BreakKey1"));
    connect(break_key, &QAction::triggered, this, [this] { ShowBreakKeyDialog(*this); });

    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Tutorial1 = Help1->addAction(QStringLiteral("&How to use"));
    Tutorial1->setObjectName(QStringLiteral("Tutorial1"));
    Tutorial1->setShortcut(QKeySequence(Qt::Key_F1));
    connect(Tutorial1, &QAction::triggered, this, [this] { Guard(&TForm1::Tutorial1Click); });
}

void TForm1::CreatePages() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    TPageControl = new QTabWidget(client);
    TPageControl->setObjectName(QStringLiteral("TPageControl"));
    TPageControl->setGeometry(0, 0, 497, 657);
    TPageControl->tabBar()->setFont(WindowFont(16));
    // The four captions at 16 pixels fill the control's width: keep the tabs'
    // margins narrow so that every tab shows whole, without scroll buttons.
    TPageControl->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 5px; }"));
    TPageControl->tabBar()->setUsesScrollButtons(false);

    TabSheet1 = new KeyPage();
    TabSheet2 = new EncryptPage();
    TabSheet3 = new DecryptPage();
    TabSheet4 = new CalcPage();
    TPageControl->addTab(TabSheet1, QStringLiteral("Key creation"));
    TPageControl->addTab(TabSheet2, QStringLiteral("Encryption"));
    TPageControl->addTab(TabSheet3, QStringLiteral("Decryption"));
    TPageControl->addTab(TabSheet4, QStringLiteral("Multiple Precision Number"));
    for (int i = 0; i < TPageControl->count(); ++i)
        TPageControl->tabBar()->setTabTextColor(i, colors::kGradientActiveCaption);
    TPageControl->setCurrentIndex(0);
}

void TForm1::BindButtons() {
    const auto bind = [this](QPushButton* button, void (TForm1::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { Guard(handler); });
    };
    bind(TabSheet1->Button1, &TForm1::Button1Click);
    bind(TabSheet2->Button2, &TForm1::Button2Click);
    bind(TabSheet2->Button3, &TForm1::Button3Click);
    bind(TabSheet3->Button4, &TForm1::Button4Click);
    bind(TabSheet3->Button5, &TForm1::Button5Click);
    bind(TabSheet4->Button6, &TForm1::Button6Click);
    bind(TabSheet4->Button7, &TForm1::Button7Click);
    bind(TabSheet4->Button8, &TForm1::Button8Click);
    bind(TabSheet4->Button9, &TForm1::Button9Click);
}

void TForm1::Guard(void (TForm1::*handler)()) {
    try {
        (this->*handler)();
    } catch (const HandlerError& error) {
        platform_.ShowError(this, error.Message());
    } catch (const std::bad_alloc&) {
        platform_.ShowError(this, QStringLiteral("メモリが足りません。"));
    } catch (const std::exception& error) {
        platform_.ShowError(this, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        platform_.ShowError(this, QStringLiteral("予期しないエラーが起きました。"));
    }
}

void TForm1::N1Click() {
    platform_.ShowMessage(this, QStringLiteral("さよ～な～ら～"));
    QCoreApplication::exit(1);
}

void TForm1::Tutorial1Click() {
    if (Form2 != nullptr) platform_.ShowModal(*Form2);
}

bool TForm1::RunLongWork(const QString& what, WorkUnit unit, LongWork::Body body, OnCancel on_cancel) {
    if (long_work_.Run(platform_, this, what, unit, std::move(body), on_cancel)) return true;
    platform_.ShowMessage(this, WorkCancelledMessage());
    return false;
}

void TForm1::ShowSeconds(QLineEdit& box) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(EndTime - StartTime);
    box.setText(FloatToStr(static_cast<double>(elapsed.count()) / 1000.0));
}

void TForm1::SaveWithDialog(const SaveTexts& texts, const QByteArray& content, FileForm form,
                            QFileDevice::Permissions permissions) {
    platform_.ShowMessage(this, texts.announcement);
    const QString path = platform_.RunSaveDialog(this, SaveDialog1);
    if (path.isEmpty()) {
        platform_.ShowMessage(this, texts.complaint);
        return;
    }
    const QByteArray bytes = form == FileForm::kText ? InTextForm(content) : content;
    bool written = false;
    if (!RunLongWork(QStringLiteral("保存しています。"), WorkUnit::kBytes,
                     [&](Progress& progress) { written = WriteWholeFile(path, bytes, permissions, progress); })) {
        return;
    }
    if (!written) {
        platform_.ShowMessage(this, SaveFailedMessage());
        return;
    }
    platform_.ShowMessage(this, texts.prefix + path + QStringLiteral("\nに保存されました。"));
}

}  // namespace veltrim
