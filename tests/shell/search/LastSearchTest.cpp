/*
 * Checks the two things a search dialog keeps between openings: the last field and text, and the
 * layout of the grid's columns. The last search travels as one encoded line that is decoded into a
 * TLastSearch; the layout is saved to a file, loaded against a list of allowed fields and then
 * merged with the designed columns. Input that cannot be used has to leave sensible values behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/bundle/Base64.h"
#include "platform/ini/Cp1252.h"
#include "platform/rtl/Exception.h"
#include "shell/search/LastSearch.h"
#include "shell/search/SearchColumns.h"

TEST(LastSearch, StoredValueComesBackUnchangedOnOneLine)
{
    const TLastSearch cases[] = {
        {0, QString()},
        {2, QStringLiteral("AÇÃO É ÓTIMA")},
        {1, QStringLiteral("%D'AVILA%")},
        {3, QString(120, u'X') + QStringLiteral(" = FIM")},
    };
    for (const TLastSearch& search : cases) {
        // The value has to fit one line of a settings file, so even the text of 126 characters may
        // not be wrapped by the encoder.
        const QString stored = EncodeLastSearch(search);
        EXPECT_FALSE(stored.contains(u'\n') || stored.contains(u'\r')) << stored.toStdString();
        TLastSearch read;
        ASSERT_TRUE(DecodeLastSearch(stored, read));
        EXPECT_EQ(read.Campo, search.Campo);
        EXPECT_EQ(read.Valor, search.Valor);
    }
}

TEST(LastSearch, ReadsWhatTheFamilysProgramsWrite)
{
    struct Case {
        QString lines;
        bool decoded;
        int campo;
        QString valor;
    };
    // The first value is 15 + 70 + 2 = 87 bytes, which makes 116 base64 characters and so passes
    // the 76 of one line. The other two have no campo, or one that is no number, and both come
    // back as field 1.
    const Case cases[] = {
        // Line breaks every 76 characters, as the other programs' encoder writes them.
        {QStringLiteral("campo=4\r\nvalor=") + QString(70, u'A') + QStringLiteral("\r\n"), true, 4, QString(70, u'A')},
        {QStringLiteral("valor=PEÇA\r\n"), true, 1, QStringLiteral("PEÇA")},
        {QStringLiteral("campo=x\r\nvalor=A\r\n"), true, 1, QStringLiteral("A")},
    };
    for (const Case& c : cases) {
        // Starting from 7 and "antes" shows that a decoded value replaces both members, also when
        // campo falls back to 1.
        TLastSearch read{7, QStringLiteral("antes")};
        EXPECT_EQ(DecodeLastSearch(EncodeBase64(StringToCp1252(c.lines)), read), c.decoded);
        EXPECT_EQ(read.Campo, c.campo);
        EXPECT_EQ(read.Valor, c.valor);
    }
    // A value that cannot be decoded returns false and leaves the caller's record untouched, so
    // defaults set beforehand survive.
    for (const QString& bad : {QString(), QStringLiteral("   "), QStringLiteral("não é base64!")}) {
        TLastSearch read{7, QStringLiteral("antes")};
        EXPECT_FALSE(DecodeLastSearch(bad, read));
        EXPECT_EQ(read.Campo, 7);
        EXPECT_EQ(read.Valor, QStringLiteral("antes"));
    }
}

TEST(SearchColumns, LayoutFileKeepsOnlyKnownFieldsInItsOrder)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(ColumnsFileName(QStringLiteral("frmDlgPesquisaMecanico")));
    EXPECT_TRUE(file.endsWith(QStringLiteral("/PesquisaMecanico.col")));
    // The second and third names are not in the allowed list, although "ANOME DESC" begins with
    // one that is; names are compared whole. "anome" passes because case is ignored, and it keeps
    // the spelling of the file.
    SaveColumns(file, {{QStringLiteral("AAPELIDO"), QStringLiteral("Apelido"), 90, true},
                       {QStringLiteral("1; delete from MECANICOS"), QStringLiteral("x"), 10, true},
                       {QStringLiteral("ANOME DESC"), QStringLiteral("y"), 10, true},
                       {QStringLiteral("anome"), QStringLiteral("Nome"), 250, false}});
    const QStringList allowed{QStringLiteral("ACODMECANICO"), QStringLiteral("ANOME"), QStringLiteral("AAPELIDO")};
    TSearchColumns loaded;
    ASSERT_TRUE(LoadColumns(file, allowed, loaded));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].FieldName, QStringLiteral("AAPELIDO"));
    EXPECT_EQ(loaded[0].Width, 90);
    EXPECT_EQ(loaded[1].FieldName, QStringLiteral("anome"));
    EXPECT_FALSE(loaded[1].Visible);

    const TSearchColumns design{{QStringLiteral("ACODMECANICO"), QStringLiteral("Cód."), 40, true},
                                {QStringLiteral("ANOME"), QStringLiteral("Nome"), 200, true},
                                {QStringLiteral("AAPELIDO"), QStringLiteral("Apelido"), 120, true}};
    // The file's columns come first, in its order, and a designed column the file lacks goes to
    // the end: ACODMECANICO moves from first to last.
    const TSearchColumns merged = MergeColumns(design, loaded);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].FieldName, QStringLiteral("AAPELIDO"));
    EXPECT_EQ(merged[2].FieldName, QStringLiteral("ACODMECANICO"));

    EXPECT_FALSE(LoadColumns(QDir(dir.path()).filePath(QStringLiteral("nada.col")), allowed, loaded));
    EXPECT_THROW(SaveColumns(dir.path(), design), Exception);  // a folder is no file
}
