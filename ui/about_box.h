// Help -> About Veltrim: the program's name and version, what it is for and
// what it is not for, and its licence; and the program's icon.
#pragma once

#include <QIcon>
#include <QString>

class QMessageBox;
class QWidget;

namespace veltrim {

// The version of this build, as the project states it ("1.0.0").
QString VersionText();

// The About box's text (rich text).
QString AboutText();

// The About box, named "AboutBox", not yet shown.
QMessageBox* NewAboutBox(QWidget* parent);

// The program's icon in every size it is drawn in.
QIcon VeltrimIcon();

}  // namespace veltrim
