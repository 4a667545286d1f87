// The main window on a scripted platform, with a temporary folder for the
// files a test chooses, saves and reads back.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/ui/scripted_platform.h"
#include "ui/Unit1.h"

namespace veltrim {

class WindowFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedPlatform platform;
    TForm1 form{platform};

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString Write(const char* name, const QByteArray& bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

}  // namespace veltrim
