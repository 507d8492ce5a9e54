/*
 * Gives each settings test its own program folder, set before the test and cleared after it; a
 * derived SetUp must call this one before touching the ini.
 */
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/logger/ProgramFolder.h"

// A temporary program folder holding the station's vd_config.ini.
class StationFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        SetProgramFolder(dir_.path());
    }

    void TearDown() override { SetProgramFolder(QString()); }

    QString IniPath() const { return dir_.filePath(QStringLiteral("vd_config.ini")); }

    void WriteIni(const QByteArray& text) const
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // A missing file and an empty one both give an empty array.
    QByteArray ReadIni() const
    {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};
