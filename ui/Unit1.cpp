#include "ui/Unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>

#include <new>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "ui/Unit2.h"
#include "ui/about_box.h"
#include "ui/break_key_dialog.h"
#include "ui/calc_page.h"
#include "ui/cipher_pages.h"
#include "ui/controls.h"
#include "ui/key_page.h"
#include "ui/language.h"
#include "ui/more_help.h"
#include "ui/working_view.h"

namespace veltrim {
namespace {

constexpr int kClientWidth = 500;
constexpr int kClientHeight = 659;

}  // namespace

TForm1::TForm1(Platform& platform) : platform_(platform), services_(platform, *this) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veltrim"));
    setFont(WindowFont(12));
    SetColor(*this, QPalette::Window, colors::kBtnFace);
    SetColor(*this, QPalette::WindowText, colors::kWindowText);
    // Any handler may have made or replaced a result the File menu saves, or
    // that the working window shows.
    services_.SetAfterHandler([this] {
        UpdateSaveActions();
        if (Working1 == nullptr) return;
        try {
            Working1->Refresh();
        } catch (const std::bad_alloc&) {
            platform_.ShowError(this, QCoreApplication::translate("Errors", "メモリが足りません。"));
        }
    });
    CreateMenu();
    CreatePages();
    UpdateSaveActions();

    // The client area is the central widget; the menu bar sits above it.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

TForm1::~TForm1() = default;

void TForm1::CreateMenu() {
    File1 = menuBar()->addMenu(tr("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    const auto add_save = [this](const char* name, const QString& text, void (TForm1::*handler)()) {
        QAction* action = File1->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, handler] { Guard(handler); });
        return action;
    };
    SaveKey1 = add_save("SaveKey1", tr("Save key file…"), &TForm1::SaveKey1Click);
    SaveCipher1 = add_save("SaveCipher1", tr("Save cipher text…"), &TForm1::SaveCipher1Click);
    SaveDecrypted1 = add_save("SaveDecrypted1", tr("Save decrypted file…"), &TForm1::SaveDecrypted1Click);
    File1->addSeparator();
    connect(File1, &QMenu::aboutToShow, this, &TForm1::UpdateSaveActions);
    N1 = File1->addAction(tr("&End"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, [this] { Guard(&TForm1::N1Click); });

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    tools->setObjectName(QStringLiteral("Tools1"));
    QAction* break_key = tools->addAction(tr("&Break a public key…"));
    break_key->setObjectName(QStringLiteral("BreakKey1"));
    connect(break_key, &QAction::triggered, this, [this] { Guard(&TForm1::BreakKey1Click); });

    // The language menu reads "言語" as well, and each language is named in
    // itself, so that a reader of either finds the one they read.
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("View1"));
    ShowWorking1 = view->addAction(tr("途中の計算を表示(&W)"));
    ShowWorking1->setObjectName(QStringLiteral("ShowWorking1"));
    connect(ShowWorking1, &QAction::triggered, this, [this] { Guard(&TForm1::ShowWorking1Click); });
    QMenu* languages = view->addMenu(QStringLiteral("&Language / 言語"));
    languages->setObjectName(QStringLiteral("Language1"));
    auto* language_group = new QActionGroup(languages);
    const std::pair<QString, QString> names[] = {{kJapanese, QStringLiteral("日本語")},
                                                 {kEnglish, QStringLiteral("English")}};
    for (const auto& [code, name] : names) {
        QAction* item = languages->addAction(name);
        item->setObjectName(QStringLiteral("Language_") + code);
        item->setCheckable(true);
        item->setChecked(code == CurrentLanguage());
        language_group->addAction(item);
        connect(item, &QAction::triggered, this, [this, code] { ChooseLanguage(code); });
    }

    Help1 = menuBar()->addMenu(tr("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Tutorial1 = Help1->addAction(tr("&How to use"));
    Tutorial1->setObjectName(QStringLiteral("Tutorial1"));
    Tutorial1->setShortcut(QKeySequence(Qt::Key_F1));
    connect(Tutorial1, &QAction::triggered, this, [this] { Guard(&TForm1::Tutorial1Click); });
    MoreHelp1 = Help1->addAction(tr("&More features…"));
    MoreHelp1->setObjectName(QStringLiteral("MoreHelp1"));
    connect(MoreHelp1, &QAction::triggered, this, [this] { Guard(&TForm1::MoreHelp1Click); });
    About1 = Help1->addAction(tr("&About Veltrim"));
    About1->setObjectName(QStringLiteral("About1"));
    connect(About1, &QAction::triggered, this, [this] { Guard(&TForm1::About1Click); });
}

void TForm1::CreatePages() {
    // The pages keep at least their first size; a smaller window scrolls
    // over them instead of squeezing them.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ClientScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to the pages' controls only
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setMinimumSize(kClientWidth, kClientHeight);  // may grow; the pages stretch with it
    client->resize(kClientWidth, kClientHeight);
    scroll->setWidget(client);
    setCentralWidget(scroll);
    ClientArea = client;

    TPageControl = new QTabWidget(client);
    TPageControl->setObjectName(QStringLiteral("TPageControl"));
    TPageControl->setGeometry(0, 0, 497, 657);
    Anchor(*TPageControl, {0, 0, 1, 1});
    TPageControl->tabBar()->setFont(WindowFont(16));
    // The four captions at 16 pixels fill the control's width: keep the tabs'
    // margins narrow (with their frames, as wide as Fusion's own) so that
    // every tab shows whole, without scroll buttons.
    // The open page's tab stands out: it is filled with a dark shade of the
    // captions' hue, on which the caption colour itself reads, against the
    // light face of the other tabs.
    TPageControl->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 2px 4px 3px; background: %1; border: 1px solid %2; border-bottom: none;"
                       " border-top-left-radius: 3px; border-top-right-radius: 3px; }"
                       "QTabBar::tab:!selected { margin-top: 2px; }"
                       "QTabBar::tab:selected { background: %3; color: %4; }")
            .arg(kButtonFaceShade.name(), colors::kSilver.darker(125).name(), SelectedTabFace().name(),
                 colors::kGradientActiveCaption.name()));
    TPageControl->tabBar()->setUsesScrollButtons(false);

    TabSheet1 = new KeyPage(services_);
    TabSheet2 = new EncryptPage(services_);
    TabSheet3 = new DecryptPage(services_);
    TabSheet4 = new CalcPage(services_);
    TabSheet1->SetKeyUser([this](const KeyPair& key) { UseKey(key); });
    TPageControl->addTab(TabSheet1, tr("Key creation"));
    TPageControl->addTab(TabSheet2, tr("Encryption"));
    TPageControl->addTab(TabSheet3, tr("Decryption"));
    TPageControl->addTab(TabSheet4, tr("Multiple Precision Number"));
    for (int i = 0; i < TPageControl->count(); ++i)
        TPageControl->tabBar()->setTabTextColor(i, ReadableOn(colors::kGradientActiveCaption, kButtonFaceShade));
    TPageControl->setCurrentIndex(0);
    // Tab runs from the tabs through the open page in reading order.
    std::vector<QWidget*> order{TPageControl->tabBar()};
    for (const std::vector<QWidget*>& page :
         {TabSheet1->TabOrder(), TabSheet2->TabOrder(), TabSheet3->TabOrder(), TabSheet4->TabOrder()})
        order.insert(order.end(), page.begin(), page.end());
    ChainTabOrder(order);
    // The pages' controls are placed for the size a page has while the
    // window has its first size: every page, as it is laid out at that size,
    // tells it (the last telling wins, past any passing size of the layout).
    for (QWidget* sheet : Sheets()) sheet->installEventFilter(this);
    Working1 = new WorkingWindow(*this, services_);
}

std::vector<QWidget*> TForm1::Sheets() const { return {TabSheet1, TabSheet2, TabSheet3, TabSheet4}; }

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && ClientArea->size() == QSize(kClientWidth, kClientHeight)) {
        const std::vector<QWidget*> sheets = Sheets();
        if (std::find(sheets.begin(), sheets.end(), watched) != sheets.end()) {
            const QSize page = static_cast<QWidget*>(watched)->size();
            for (QWidget* sheet : sheets) SetAnchorBase(*sheet, page);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::UpdateSaveActions() {
    if (SaveKey1 == nullptr || TabSheet1 == nullptr) return;
    SaveKey1->setEnabled(TabSheet1->Key().has_value());
    SaveCipher1->setEnabled(TabSheet2->HasResult());
    SaveDecrypted1->setEnabled(TabSheet3->HasResult());
}

void TForm1::Guard(void (TForm1::*handler)()) {
    services_.Guard([this, handler] { (this->*handler)(); });
}

void TForm1::N1Click() {
    platform_.ShowMessage(this, tr("さよ～な～ら～"));
    QCoreApplication::exit(1);
}

void TForm1::Tutorial1Click() {
    if (Form2 != nullptr) platform_.ShowModal(*Form2);
}

void TForm1::MoreHelp1Click() {
    MoreHelpWindow window(this);
    platform_.ShowModal(window);
}

void TForm1::UseKey(const KeyPair& key) {
    TabSheet2->UseKey(key);
    TabSheet3->UseKey(key);
    platform_.ShowMessage(this, tr("この鍵を暗号化と復号化のページに入力しました。"));
}

void TForm1::SaveKey1Click() { TabSheet1->SaveKeyFile(); }
void TForm1::SaveCipher1Click() { TabSheet2->SaveResult(); }
void TForm1::SaveDecrypted1Click() { TabSheet3->SaveResult(); }

void TForm1::BreakKey1Click() { ShowBreakKeyDialog(services_, *this); }

void TForm1::About1Click() {
    const std::unique_ptr<QMessageBox> box(NewAboutBox(this));
    platform_.ShowModal(*box);
}

void TForm1::ShowWorking1Click() {
    // Beside the main window, where the screen has room.
    if (!Working1->isVisible()) Working1->move(frameGeometry().topRight() + QPoint(8, 0));
    Working1->show();
    Working1->raise();
    Working1->activateWindow();
}

std::shared_ptr<ProgressTrace> TForm1::StartBreakTrace() { return Working1->StartBreakTrace(); }

void TForm1::ShowBreakWorking(const DigitString& e, const DigitString& n, const factor::KeyRecovery& recovery) {
    services_.Guard([&] { Working1->SetRecovery(e, n, recovery); });
}

void TForm1::ChooseLanguage(const QString& language) {
    SaveLanguage(*OpenSettings(), language);
    if (language == CurrentLanguage()) return;
    // Said in the language chosen, which the reader reads.
    platform_.ShowMessage(this, language == kEnglish
                                    ? QStringLiteral("Veltrim will show its texts in English from its next start.")
                                    : QStringLiteral("次に起動したときから、日本語で表示します。"));
}

}  // namespace veltrim
