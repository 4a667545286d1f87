#include "ui/Unit1.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include <memory>
#include <new>

#include "ui/Unit2.h"
#include "ui/about_box.h"
#include "ui/break_key_dialog.h"
#include "ui/calc_page.h"
#include "ui/cipher_pages.h"
#include "ui/controls.h"
#include "ui/key_page.h"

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
    connect(break_key, &QAction::triggered, this, [this] { ShowBreakKeyDialog(services_, *this); });

    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Tutorial1 = Help1->addAction(QStringLiteral("&How to use"));
    Tutorial1->setObjectName(QStringLiteral("Tutorial1"));
    Tutorial1->setShortcut(QKeySequence(Qt::Key_F1));
    connect(Tutorial1, &QAction::triggered, this, [this] { Guard(&TForm1::Tutorial1Click); });
    About1 = Help1->addAction(QStringLiteral("&About Veltrim"));
    About1->setObjectName(QStringLiteral("About1"));
    connect(About1, &QAction::triggered, this, [this] { Guard(&TForm1::About1Click); });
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

    TabSheet1 = new KeyPage(services_);
    TabSheet2 = new EncryptPage(services_);
    TabSheet3 = new DecryptPage(services_);
    TabSheet4 = new CalcPage(services_);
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

void TForm1::About1Click() {
    const std::unique_ptr<QMessageBox> box(NewAboutBox(this));
    platform_.ShowModal(*box);
}

void TForm1::Button1Click() { TabSheet1->Button1Click(); }
void TForm1::Button2Click() { TabSheet2->Button2Click(); }
void TForm1::Button3Click() { TabSheet2->Button3Click(); }
void TForm1::Button4Click() { TabSheet3->Button4Click(); }
void TForm1::Button5Click() { TabSheet3->Button5Click(); }
void TForm1::Button6Click() { TabSheet4->Button6Click(); }
void TForm1::Button7Click() { TabSheet4->Button7Click(); }
void TForm1::Button8Click() { TabSheet4->Button8Click(); }
void TForm1::Button9Click() { TabSheet4->Button9Click(); }

}  // namespace veltrim
