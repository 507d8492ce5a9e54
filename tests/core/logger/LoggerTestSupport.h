/*
 * Gives logger tests a program folder of their own and collects the errors the logger reports.
 * SetUp redirects both before a test creates its logger, and TearDown undoes it.
 */
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"

// A temporary program folder for the logger's files; logger.conf written from the given lines.
class LoggerFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        SetProgramFolder(dir_.path());
        // The handler holds this fixture's address, so TearDown must remove it before the fixture
        // is destroyed.
        SetLoggerErrorHandler([this](const QString& message) { errors_.append(message); });
    }

    void TearDown() override
    {
        SetProgramFolder(QString());
        SetLoggerErrorHandler(nullptr);
    }

    void WriteConf(const QByteArray& text) const
    {
        QFile file(dir_.filePath(QStringLiteral("logger.conf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString LogPath(const QString& name) const { return dir_.filePath(name); }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        // A missing file reads as empty, so a comparison with expected text fails without a
        // separate check.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QStringList errors_;
};
