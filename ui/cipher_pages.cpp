#include "ui/cipher_pages.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/controls.h"
#include "ui/time_box.h"

namespace veltrim {
namespace {

// Names and captions of one cipher page; both pages share the layout.
struct CipherPageIds {
    const char *choose, *bevel, *path_caption, *path, *file_view;
    const char *key_group, *key1_caption, *key1, *key2_caption, *key2;
    const char *time_group, *time, *time_unit, *run, *result_caption, *result;
    QString choose_text, key1_text, time_text, run_text, result_text;
    bool coloured_buttons;
};

struct CipherPageControls {
    QPushButton* choose;
    QFrame* bevel;
    QLabel *path_caption, *path;
    QPlainTextEdit* file_view;
    QGroupBox* key_group;
    QLabel* key1_caption;
    QLineEdit* key1;
    QLabel* key2_caption;
    QLineEdit* key2;
    QGroupBox* time_group;
    TimeBox time;
    QPushButton* run;
    QLabel* result_caption;
    QPlainTextEdit* result;
};

QPushButton* MakeBoldButton(QWidget* page, const char* name, int x, int y, int w, const QString& text,
                            bool coloured) {
    QPushButton* button = MakeButton(page, name, x, y, w, 25, text);
    button->setFont(WindowFont(16, true));
    if (coloured) SetColor(*button, QPalette::ButtonText, colors::kGradientActiveCaption);
    return button;
}

CipherPageControls MakeCipherPage(QWidget* page, const CipherPageIds& ids) {
    CipherPageControls c;
    c.choose = MakeBoldButton(page, ids.choose, 248, 16, 225, ids.choose_text, ids.coloured_buttons);
    c.bevel = MakeBevel(page, ids.bevel, 16, 48, 457, 25);
    c.path_caption = MakeLabel(page, ids.path_caption, 24, 56, QStringLiteral("File pas　："));
    c.path = MakeLabel(page, ids.path, 96, 56, {});
    c.file_view = MakeMemo(page, ids.file_view, 16, 72, 457, 177);

    c.key_group = MakeGroupBox(page, ids.key_group, 16, 256, 457, 105, QStringLiteral("Key input column"),
                               &colors::kSilver);
    c.key1_caption = MakeLabel(c.key_group, ids.key1_caption, 16, 16, ids.key1_text);
    c.key1 = MakeEdit(c.key_group, ids.key1, 8, 32, 433, 20);
    c.key2_caption = MakeLabel(c.key_group, ids.key2_caption, 16, 64, QStringLiteral("Public key 2"));
    c.key2 = MakeEdit(c.key_group, ids.key2, 8, 77, 433, 20);

    c.time_group = MakeGroupBox(page, ids.time_group, 208, 368, 161, 41, ids.time_text, &colors::kMoneyGreen);
    c.time = MakeTimeBox(c.time_group, ids.time, ids.time_unit);
    c.run = MakeBoldButton(page, ids.run, 376, 376, 97, ids.run_text, ids.coloured_buttons);
    c.result_caption = MakeLabel(page, ids.result_caption, 16, 392, ids.result_text);
    c.result = MakeMemo(page, ids.result, 16, 408, 457, 217);
    return c;
}

}  // namespace

EncryptPage::EncryptPage() {
    setObjectName(QStringLiteral("TabSheet2"));
    setFont(WindowFont(12));
    SetColor(*this, QPalette::WindowText, colors::kWindowText);
    const CipherPageControls c = MakeCipherPage(
        this, {"Button2", "Bevel4", "Label35", "Label36", "RichEdit1", "GroupBox7", "Label14", "Edit8", "Label15",
               "Edit9", "GroupBox5", "Edit11", "Label12", "Button3", "Label37", "RichEdit2",
               QStringLiteral("A file to encipher is chosen"), QStringLiteral("Public key 1"),
               QStringLiteral("Time concerning encryption"), QStringLiteral("Encryption"),
               QStringLiteral("The enciphered character"), false});
    Button2 = c.choose;
    Bevel4 = c.bevel;
    Label35 = c.path_caption;
    Label36 = c.path;
    RichEdit1 = c.file_view;
    GroupBox7 = c.key_group;
    Label14 = c.key1_caption;
    Edit8 = c.key1;
    Label15 = c.key2_caption;
    Edit9 = c.key2;
    GroupBox5 = c.time_group;
    Edit11 = c.time.box;
    Label12 = c.time.unit;
    Button3 = c.run;
    Label37 = c.result_caption;
    RichEdit2 = c.result;
}

DecryptPage::DecryptPage() {
    setObjectName(QStringLiteral("TabSheet3"));
    // Label3 lies under the file box, so it never takes the box's clicks.
    Label3 = MakeLabel(this, "Label3", 120, 216, {});
    Label3->setFont(WindowFont(12, true));
    const CipherPageControls c = MakeCipherPage(
        this, {"Button4", "Bevel7", "Label40", "Label39", "RichEdit3", "GroupBox8", "Label8", "Edit6", "Label13",
               "Edit7", "GroupBox6", "Edit12", "Label16", "Button5", "Label38", "RichEdit4",
               QStringLiteral("A file to decrypt is chosen"), QStringLiteral("Private key"),
               QStringLiteral("Time concerning decryption"), QStringLiteral("Decryption"),
               QStringLiteral("The decrypted character"), true});
    Button4 = c.choose;
    Bevel7 = c.bevel;
    Label40 = c.path_caption;
    Label39 = c.path;
    RichEdit3 = c.file_view;
    GroupBox8 = c.key_group;
    Label8 = c.key1_caption;
    Edit6 = c.key1;
    Label13 = c.key2_caption;
    Edit7 = c.key2;
    GroupBox6 = c.time_group;
    Edit12 = c.time.box;
    Label16 = c.time.unit;
    Button5 = c.run;
    Label38 = c.result_caption;
    RichEdit4 = c.result;
}

}  // namespace veltrim
