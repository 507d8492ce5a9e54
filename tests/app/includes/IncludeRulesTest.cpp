/*
 * Tests the include rules first on the program's own sources and then on small trees written to a
 * temporary folder. The fixture builds a tree that breaks no rule, and each test adds or rewrites
 * a few files and compares the complete list of violations. Because whole lists are compared, an
 * extra report fails a test just as a missing one does.
 */
#include "tests/app/includes/IncludeRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace {

TEST(IncludeRulesTest, EveryIncludeOfTheProgramRunsDownwardToANamedModule)
{
    const QStringList violations = IncludeViolations(TestDatabase::SourceDir());
    EXPECT_TRUE(violations.isEmpty()) << violations.join(QLatin1Char('\n')).toStdString();
}

// A tree of three modules: core/money over platform/rtl, and shell/main over both.
class IncludeRulesTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        Write(QStringLiteral("platform/rtl/CMakeLists.txt"), "oficinex_module(platform_rtl)\n");
        Write(QStringLiteral("platform/rtl/Rtl.h"), "#pragma once\n");
        Write(QStringLiteral("core/money/CMakeLists.txt"), "oficinex_module(core_money DEPS platform_rtl)\n");
        Write(QStringLiteral("core/money/Money.h"), "#pragma once\n#include \"platform/rtl/Rtl.h\"\n");
        // The call spans two lines and names a Qt library, so the starting tree also covers both
        // forms in the parser.
        Write(QStringLiteral("shell/main/CMakeLists.txt"),
              "oficinex_module(shell_main DEPS core_money\n    platform_rtl Qt6::Widgets)\n");
        Write(QStringLiteral("shell/main/Main.h"), "#pragma once\n#include <QWidget>\n#include \"core/money/Money.h\"\n");
        // This include would run upward from a module, but the folder has no CMakeLists.txt and is
        // therefore not examined.
        Write(QStringLiteral("tests/core/money/MoneyTest.cpp"), "#include \"shell/main/Main.h\"\n");
    }

    void Write(const QString& path, const QByteArray& text)
    {
        const QString full = dir_.filePath(path);
        // The parent folders are created as needed, and opening for writing empties an existing
        // file. Later tests rely on this to replace a CMakeLists.txt or a source.
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir_;
};

TEST_F(IncludeRulesTreeTest, NamesTheFileAndLineOfEachBrokenRule)
{
    // Shows that the starting tree is accepted, so whatever is reported later comes from the file
    // just added.
    EXPECT_EQ(IncludeViolations(dir_.path()), QStringList());

    const struct {
        const char* file;
        QByteArray text;
        QString violation;
    } cases[] = {
        {"core/money/Money.cpp", "#include \"core/money/Money.h\"\n\n#include \"shell/main/Main.h\"\n",
         QStringLiteral("core/money/Money.cpp:3: \"shell/main/Main.h\" runs upward (shell is above core)")},
        {"platform/rtl/Rtl.cpp", "#include \"tests/support/TestDatabase.h\"\n",
         QStringLiteral("platform/rtl/Rtl.cpp:1: \"tests/support/TestDatabase.h\" runs upward (tests is on top of every area)")},
        {"shell/main/Other.cpp", "  #  include <platform/rtl/Rtl.h>\n#include \"core/bundle/Bundle.h\"\n",
         QStringLiteral("shell/main/Other.cpp:2: \"core/bundle/Bundle.h\" reaches core/bundle, which is no module")},
        {"platform/rtl/Money.cpp", "#include \"platform/rtl/Rtl.h\"\n#include \"core/money/Money.h\"\n",
         QStringLiteral("platform/rtl/Money.cpp:2: \"core/money/Money.h\" runs upward (core is above platform)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Write(QString::fromLatin1(c.file), c.text);
        EXPECT_EQ(IncludeViolations(dir_.path()), QStringList{c.violation});
        // Without the removal, this file's violation would turn up again in the next case's list.
        ASSERT_TRUE(QFile::remove(dir_.filePath(QString::fromLatin1(c.file))));
    }
}

TEST_F(IncludeRulesTreeTest, AModuleMayReachOnlyWhatItsLibraryNames)
{
    Write(QStringLiteral("core/bundle/CMakeLists.txt"), "oficinex_module(core_bundle DEPS platform_rtl)\n");
    Write(QStringLiteral("core/bundle/Bundle.h"), "#pragma once\n");
    Write(QStringLiteral("core/money/Money.cpp"), "#include \"core/money/Money.h\"\n#include \"core/bundle/Bundle.h\"\n");
    // Both modules lie in core, so nothing runs upward; the include fails only because core_money
    // does not name core_bundle.
    EXPECT_EQ(IncludeViolations(dir_.path()),
              QStringList{QStringLiteral(
                  "core/money/Money.cpp:2: \"core/bundle/Bundle.h\" reaches core/bundle, which the library core_money "
                  "does not name")});

    // The source stays the same and only the dependency is added, which is enough to clear the
    // violation.
    Write(QStringLiteral("core/money/CMakeLists.txt"), "oficinex_module(core_money DEPS platform_rtl core_bundle)\n");
    EXPECT_EQ(IncludeViolations(dir_.path()), QStringList());
}

TEST_F(IncludeRulesTreeTest, AModuleOutsideTheKnownAreasIsReported)
{
    // The folder alone is reported: a module outside the known areas is left out of the list, so
    // its includes are not examined.
    Write(QStringLiteral("payroll/folha/CMakeLists.txt"), "oficinex_module(payroll_folha DEPS core_money)\n");
    EXPECT_EQ(IncludeViolations(dir_.path()),
              QStringList{QStringLiteral("payroll/folha/CMakeLists.txt: module in \"payroll\", which is no known area")});
}

}  // namespace

namespace {

// The program's own modules (app/) stand on every area but still reach only what their library names.
TEST_F(IncludeRulesTreeTest, AProgramModuleStandsOnEveryAreaAndNamesWhatItReaches)
{
    Write(QStringLiteral("app/programa/CMakeLists.txt"), "oficinex_module(app_programa DEPS shell_main)\n");
    Write(QStringLiteral("app/programa/Registro.cpp"),
          "#include \"app/programa/Registro.h\"\n#include \"shell/main/Main.h\"\n");
    Write(QStringLiteral("app/programa/Registro.h"), "#pragma once\n");
    EXPECT_EQ(IncludeViolations(dir_.path()), QStringList());

    // shell_main names core_money, but that does not carry over to app_programa: a module must
    // itself name what it includes.
    Write(QStringLiteral("app/programa/Registro.cpp"), "#include \"core/money/Money.h\"\n");
    EXPECT_EQ(IncludeViolations(dir_.path()),
              QStringList{QStringLiteral("app/programa/Registro.cpp:1: \"core/money/Money.h\" reaches core/money, which "
                                         "the library app_programa does not name")});
}

}  // namespace
