/*
 * Builds the Help -> About box. AboutText puts the build's version into a translatable rich-text
 * message. NewAboutBox puts that text and a 64-pixel image of the program's icon into a message
 * box, which it returns unshown and parented to `parent`.
 */
#include "ui/about_box.h"

#include <QCoreApplication>
#include <QMessageBox>

#ifndef VELTRIM_VERSION
// A build that does not define the version shows this word in its place.
#define VELTRIM_VERSION "unknown"
#endif

namespace veltrim {

QString VersionText() { return QStringLiteral(VELTRIM_VERSION); }

QString AboutText() {
    return QCoreApplication::translate(
               "AboutBox",
               "<p><b>Veltrim %1</b></p>"
               "<p>Creates key pairs of the RSA kind, encrypts and decrypts files byte by byte, and "
               "calculates with whole numbers of any length, all on decimal digit strings of its own.</p>"
               "<p>It is for learning how a public-key cipher works. It is <b>not</b> for protecting "
               "secrets: each byte is encrypted on its own without padding, and its keys are small "
               "enough to factor. Use a maintained tool such as GnuPG or age for anything that "
               "matters.</p>"
               "<p>Licence: MIT</p>")
        .arg(VersionText());
}

QMessageBox* NewAboutBox(QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setWindowTitle(QCoreApplication::translate("AboutBox", "About Veltrim"));
    // Rich text, so the <p> and <b> tags of AboutText are drawn rather than shown as text.
    box->setTextFormat(Qt::RichText);
    box->setText(AboutText());
    box->setIconPixmap(VeltrimIcon().pixmap(64, 64));
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

QIcon VeltrimIcon() {
    QIcon icon;
    // One resource image per size, so the icon has a drawn image for each of these seven sizes.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addFile(QStringLiteral(":/icons/veltrim-%1.png").arg(size));
    return icon;
}

}  // namespace veltrim
