/*
 * Checks helpers for JPEG files, file sizes, file versions and single bits. The image and size
 * tests share a fixture that prepares a temporary directory with a generated photo before each
 * test. The version tests cover three sources: the running program answers from the version held
 * in the process, a shared library from the numbers in its file name, and files without a version
 * read as zeros. The program version is shared by the whole process, so the test that replaces it
 * puts the former one back.
 */
#include "core/errors/Errors.h"
#include "core/text/FileUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // A fatal failure in here makes the framework skip the test body, so the tests can rely on
    // foto.jpg being there.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The odd width matters for the rounding test: 50% and 150% of 101 fall exactly on a half.
        QImage image(101, 50, QImage::Format_RGB32);
        // The varied pixels give the encoder detail to lose, so a low quality makes a clearly
        // smaller file. With x up to 100 and y up to 49, the red and green values stay below 256,
        // and the product for blue is wrapped.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 2, y * 5, (x * y) % 256));
        ASSERT_TRUE(image.save(Path("foto.jpg"), "JPEG", 100));
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // Removes the directory and its files when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(FileUtilsTest, CompressesAJpegAtTheGivenQuality)
{
    CompressJPEG(Path("foto.jpg"), Path("baixa.jpg"), 10);
    QImage result;
    ASSERT_TRUE(result.load(Path("baixa.jpg"), "JPEG"));
    EXPECT_EQ(result.size(), QSize(101, 50));
    EXPECT_LT(FileSizeByName(Path("baixa.jpg")), FileSizeByName(Path("foto.jpg")));

    // These values lie just outside 0 to 100. As the source file does not exist either, the
    // message about the rate proves that the quality is checked before the file is read.
    for (const int quality : {-1, 101}) {
        try {
            CompressJPEG(Path("nao-existe.jpg"), Path("x.jpg"), quality);  // checked before reading
            ADD_FAILURE() << quality;
        } catch (const EArgumentoInvalido& e) {
            EXPECT_EQ(e.Message().toStdString(), "Taxa de compressão inválida");
        }
    }
    // A valid quality with a missing source raises the same exception class, which is why the loop
    // above compares the text too.
    EXPECT_THROW(CompressJPEG(Path("nao-existe.jpg"), Path("x.jpg"), 50), EArgumentoInvalido);
}

TEST_F(FileUtilsTest, ResizesRoundingHalvesToEven)
{
    // Heights of 25 and 75 are exact, so the first two rows test the rounding of the width alone.
    // At 10% the width of 10.1 simply becomes 10.
    const std::pair<double, QSize> cases[] = {
        {50, QSize(50, 25)},   // 50.5 goes to the even 50
        {150, QSize(152, 75)}, // 151.5 goes to the even 152
        {10, QSize(10, 5)},
    };
    for (const auto& [percent, size] : cases) {
        ResizeJPEG(Path("foto.jpg"), Path("menor.jpg"), percent);
        QImage result;
        ASSERT_TRUE(result.load(Path("menor.jpg"), "JPEG"));
        EXPECT_EQ(result.size(), size) << percent;
    }
}

TEST_F(FileUtilsTest, FindsFileSizesByName)
{
    QFile file(Path("dados.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    // Closing flushes the buffered bytes, without which the size on disk could still be 0.
    file.close();
    EXPECT_EQ(FileSizeByName(Path("dados.txt")), 5);
    // The pattern finds dados.txt, the one file in the directory that fits. No match gives -1,
    // which cannot be confused with the 0 of an empty file.
    EXPECT_EQ(FileSizeByName(Path("dados.*")), 5);
    EXPECT_EQ(FileSizeByName(Path("nada.txt")), -1);
}

TEST(FileVersion, ComesFromTheBuildForTheRunningProgram)
{
    const QString program = QCoreApplication::applicationFilePath();
    EXPECT_EQ(GetFileVersionStr(program).toStdString(), OFICINEX_VERSION_TEXT);
    // The outputs start at 9 so that the zeros must come from the call, here for a directory,
    // which carries no version.
    quint16 major = 9, minor = 9, release = 9, build = 9;
    GetFileVersionParts(QCoreApplication::applicationDirPath(), major, minor, release, build);
    EXPECT_EQ(QList<quint16>({major, minor, release, build}), QList<quint16>({0, 0, 0, 0}));
    EXPECT_EQ(FormatFileVersion("/nao/existe", "%d.%d.%.3d (%d)").toStdString(), "0.0.000 (0)");

    // The flags start as true to show that they are cleared. The pre-release and debug flags of
    // the real program depend on the build, so they are not checked.
    bool special = true, priv = true, pre = true, debug = true;
    EXPECT_FALSE(GetFileVersionFlags("/nao/existe", special, priv, pre, debug));
    EXPECT_TRUE(GetFileVersionFlags(program, special, priv, pre, debug));
    EXPECT_FALSE(special || priv);
}

// A pre-release build and a release build: the flags and numbers are what the version reports.
TEST(FileVersion, FlagsFollowTheProgramVersion)
{
    // Kept for the last line of the test. The checks in the loop are non-fatal, so a failed one
    // still lets the version be restored for the tests that compare it with the build.
    const TProgramVersion build = ProgramVersion();
    const QString program = QCoreApplication::applicationFilePath();
    for (const bool preRelease : {true, false}) {
        SetProgramVersion({2, 3, 4, 567, preRelease});
        // The pre-release flag starts as the opposite of the expected value, so a call that leaves
        // it alone fails in both rounds.
        bool special = true, priv = true, pre = !preRelease, debug = true;
        EXPECT_TRUE(GetFileVersionFlags(program, special, priv, pre, debug));
        EXPECT_EQ(pre, preRelease);
        EXPECT_EQ(GetFileVersionStr(program), QStringLiteral("2.3.4.567"));
        // A missing file clears the flag even while the program itself is a pre-release.
        EXPECT_FALSE(GetFileVersionFlags(QStringLiteral("/nao/existe"), special, priv, pre, debug));
        EXPECT_FALSE(pre);
    }
    SetProgramVersion(build);
}

TEST(FileVersion, ASharedLibraryCarriesItsVersionInItsName)
{
    QTemporaryDir dir;
    // Creates an empty file and returns its full path. With no content in it, the version can come
    // from nowhere but the name.
    auto touch = [&](const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    };
    const QString versioned = touch(QStringLiteral("libbemafi32.so.6.1.1.6"));
    EXPECT_EQ(GetFileVersionStr(versioned), QStringLiteral("6.1.1.6"));
    // A link is read through to the file it names; missing parts read as 0.
    const QString link = dir.filePath(QStringLiteral("libbemafi32.so"));
    ASSERT_TRUE(QFile::link(versioned, link));
    EXPECT_EQ(GetFileVersionStr(link), QStringLiteral("6.1.1.6"));
    EXPECT_EQ(GetFileVersionStr(touch(QStringLiteral("libElgin.so.2"))), QStringLiteral("2.0.0.0"));
    // No number follows the suffix here, and in the next case what follows is not a number. Both
    // read as zeros.
    EXPECT_EQ(GetFileVersionStr(touch(QStringLiteral("libsign_bema.so"))), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(GetFileVersionStr(touch(QStringLiteral("notas.so.txt"))), QStringLiteral("0.0.0.0"));
    // This file was not created: the numbers in a name do not count unless the file exists.
    EXPECT_EQ(GetFileVersionStr(dir.filePath(QStringLiteral("libausente.so.1.2.3.4"))), QStringLiteral("0.0.0.0"));
}

TEST(IsBitSet, ReadsEachBit)
{
    // Bits run from 0 to 31. Asking for bit 32 gives false even with every bit set, a case the
    // function must handle itself because C++ leaves a 32-bit shift by 32 undefined.
    const std::tuple<quint32, int, bool> cases[] = {
        {0x20, 5, true}, {0x20, 4, false}, {1, 0, true}, {0x80000000u, 31, true}, {0xFFFFFFFFu, 32, false},
    };
    for (const auto& [value, bit, expected] : cases)
        EXPECT_EQ(IsBitSet(value, bit), expected) << value << " bit " << bit;
}

}  // namespace
