/*
 * Checks TBundle, a list of name=value entries, and its relative TConfiguration. The tests build a
 * bundle from raw bytes or through the setters and then compare typed reads or the whole text from
 * GetText, which also fixes the order of the entries, the CRLF line ends and the decimal comma.
 * They go on to the ways of merging and copying, the file and XML forms, and use from several
 * threads.
 */
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "core/bundle/Bundle.h"
#include "core/bundle/Configuration.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"

namespace {

// Goes through LoadFromStream, so the bytes are decoded just as those of a file are.
std::shared_ptr<TBundle> BundleOf(const QByteArray& text)
{
    auto bundle = TBundle::Create();
    QBuffer buffer;
    // The data is set before opening, because QBuffer ignores setData while it is open.
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    bundle->LoadFromStream(buffer);
    return bundle;
}

TEST(Bundle, NamesAreTrimmedAndComparedWithoutCase)
{
    auto bundle = BundleOf("  Porta  =  3050 \r\nsem igual\r\n");
    EXPECT_EQ(bundle->GetInteger("porta"), 3050);
    EXPECT_EQ(bundle->GetString("PORTA"), "3050");
    // The line without an equals sign still counts as an entry; its name is empty.
    EXPECT_EQ(bundle->Count(), 2);
    EXPECT_EQ(bundle->GetName(0), "Porta");
    EXPECT_EQ(bundle->GetName(1), "");
    EXPECT_THROW(bundle->GetName(2), EListError);
}

// The fallback is for absent names only: "a" exists and gives its empty text, while "b" gives "x".
// GetVariant returns null for both kinds, so Contains is what tells them apart.
TEST(Bundle, EmptyValueIsKeptAsAnEntry)
{
    auto bundle = TBundle::Create();
    bundle->SetString("a", "");
    EXPECT_EQ(bundle->GetText(), "a=\r\n");
    EXPECT_TRUE(bundle->Contains("A"));
    EXPECT_EQ(bundle->GetString("a", "x"), "");
    EXPECT_EQ(bundle->GetString("b", "x"), "x");
    EXPECT_TRUE(VarIsNull(bundle->GetVariant("a")));
    EXPECT_TRUE(VarIsNull(bundle->GetVariant("absent")));
}

TEST(Bundle, SettersReplaceTheFirstEntryInPlace)
{
    auto bundle = TBundle::Create();
    bundle->SetInteger("a", 1);
    bundle->SetBoolean("b", true);
    bundle->SetFloat("v", 1.5);
    // "A" matches the existing "a": the entry keeps first place but takes the new spelling and
    // value, giving A=-3 and not a second line.
    bundle->SetInteger("A", -3);
    EXPECT_EQ(bundle->GetText(), "A=-3\r\nb=True\r\nv=1,5\r\n");
    bundle->Remove("B");
    // Removing a name that is not there does nothing.
    bundle->Remove("nada");
    EXPECT_EQ(bundle->GetText(), "A=-3\r\nv=1,5\r\n");
    bundle->Clear();
    EXPECT_EQ(bundle->Count(), 0);
}

// Without a default, a value that is absent or cannot be converted raises EConvertError; with one,
// the default is returned.
TEST(Bundle, TypedGettersConvertOrFallBack)
{
    auto bundle = BundleOf("i=42\r\nf=2,25\r\nt=TRUE\r\nfa=false\r\nz=0\r\nn=-2\r\nx=abc\r\n");
    EXPECT_EQ(bundle->GetInteger("i"), 42);
    EXPECT_DOUBLE_EQ(bundle->GetFloat("f"), 2.25);
    EXPECT_DOUBLE_EQ(bundle->GetFloat("i"), 42.0);

    struct BoolCase { const char* key; bool expected; };
    // The words are read in any case, and a number counts as true unless it is zero, so -2 and 42
    // are true.
    for (const BoolCase& c : {BoolCase{"t", true}, BoolCase{"fa", false}, BoolCase{"z", false},
                              BoolCase{"n", true}, BoolCase{"i", true}}) {
        EXPECT_EQ(bundle->GetBoolean(c.key), c.expected) << c.key;
        // The default is the opposite of the expected value, so a getter that wrongly fell back to
        // it would be caught.
        EXPECT_EQ(bundle->GetBoolean(c.key, !c.expected), c.expected) << c.key;
    }

    for (const char* key : {"x", "absent"}) {
        EXPECT_THROW(bundle->GetInteger(key), EConvertError) << key;
        EXPECT_THROW(bundle->GetFloat(key), EConvertError) << key;
        EXPECT_THROW(bundle->GetBoolean(key), EConvertError) << key;
        EXPECT_EQ(bundle->GetInteger(key, 9), 9) << key;
        EXPECT_EQ(bundle->ReadInteger(key, 9), 9) << key;
        EXPECT_DOUBLE_EQ(bundle->GetFloat(key, 0.5), 0.5) << key;
        EXPECT_TRUE(bundle->GetBoolean(key, true)) << key;
    }
    // 2,25 is not cut down to 2: it fails as an integer and the default 7 is used.
    EXPECT_EQ(bundle->GetInteger("f", 7), 7);
}

// Items are merged into what the bundle already holds, here k=0. Semicolons and line ends separate
// them, and those without an equals sign are dropped.
TEST(Bundle, DelimitedTextMergesNamedItems)
{
    struct Case {
        QString text;
        QString expected;
    };
    // In the first case "c" and the empty item vanish, "d=" stays with an empty value, and b keeps
    // the spaces of its value. Double quotes protect a semicolon, and a doubled quote inside them
    // stands for one. In the fourth case k=5 replaces k=0 in place.
    const Case cases[] = {
        {"a=1; b = 2 ;c;;d=", "k=0\r\na=1\r\nb= 2 \r\nd=\r\n"},
        {"\"x=1;2\";y=3", "k=0\r\nx=1;2\r\ny=3\r\n"},
        {"\"q=diz \"\"oi\"\"\"", "k=0\r\nq=diz \"oi\"\r\n"},
        {"k=5\r\nm=6\r\n", "k=5\r\nm=6\r\n"},
        {"   ", "k=0\r\n"},
    };
    for (const Case& c : cases) {
        auto bundle = TBundle::Create();
        bundle->SetInteger("k", 0);
        bundle->SetDelimitedText(c.text);
        EXPECT_EQ(bundle->GetText(), c.expected) << c.text.toStdString();
    }
    auto bundle = TBundle::Create();
    bundle->SetDelimitedText("a=1; b = 2 ;c;;d=");
    // The text keeps the spaces around the 2, but GetString trims them.
    EXPECT_EQ(bundle->GetString("b"), "2");
    EXPECT_EQ(bundle->Count(), 3);
}

TEST(Bundle, AssignReplacesAssignTextMergesCloneIsIndependent)
{
    auto source = BundleOf("a=1\r\nb=São Paulo\r\n");
    auto target = BundleOf("b=x\r\nc=3\r\n");

    auto merged = target->Clone();
    merged->AssignText(*source);
    // AssignText merges: b is replaced where it stands, c survives and a is added at the end.
    // Assign, below, discards the old entries first.
    EXPECT_EQ(merged->GetText(), "b=São Paulo\r\nc=3\r\na=1\r\n");

    target->Assign(*source);
    EXPECT_EQ(target->GetText(), source->GetText());

    auto copy = source->Clone();
    // Changes are made on both sides, to show that neither the copy nor its source sees the
    // other's.
    copy->SetString("a", "2");
    source->SetString("d", "4");
    EXPECT_EQ(source->GetString("a"), "1");
    EXPECT_FALSE(copy->Contains("d"));
    EXPECT_EQ(copy->GetString("b"), "São Paulo");
}

TEST(Bundle, FilesRoundTripAndAFailedLoadKeepsTheEntries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("opcoes.conf");

    auto bundle = TBundle::Create();
    bundle->SetString("cidade", "Maceió");
    bundle->SetFloat("taxa", 0.75);
    bundle->SaveToFile(path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Files are written in UTF-8, where the accented o takes the two bytes C3 B3, with a comma as
    // decimal sign whatever the machine's settings.
    EXPECT_EQ(file.readAll(), QByteArray("cidade=Macei\xC3\xB3\r\ntaxa=0,75\r\n"));
    file.close();

    auto loaded = TBundle::Create();
    // Loading must remove this entry, because it replaces the contents instead of merging.
    loaded->SetString("velho", "1");
    loaded->LoadFromFile(path);
    EXPECT_EQ(loaded->GetText(), bundle->GetText());

    EXPECT_THROW(loaded->LoadFromFile(dir.filePath("nao-existe.conf")), Exception);
    EXPECT_EQ(loaded->GetText(), bundle->GetText());

    // A file written by the family's Windows programs is Latin-1.
    auto latin = BundleOf("cidade=Macei\xF3\r\n");
    // The byte F3 followed by a line end is not valid UTF-8, so the text is read as Latin-1, where
    // F3 is the accented o.
    EXPECT_EQ(latin->GetString("cidade"), "Maceió");
}

TEST(Bundle, XmlFormRoundTrips)
{
    // The root element carries the class name TConfiguration, yet a plain TBundle can load the
    // result further down.
    auto bundle = TConfiguration::Create();
    bundle->SetString("server.port", "3050");
    bundle->SetString("nome", "Oficina & Cia <Ltda>");
    bundle->SetVariant("lista", QVariant::fromValue(QString(100, u'x')));

    QString xml;
    bundle->SaveToXML(xml);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><TConfiguration>"))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains("\r\n"));

    auto loaded = TBundle::Create();
    loaded->SetString("velho", "1");
    loaded->LoadFromXML(xml);
    EXPECT_EQ(loaded->GetString("server.port"), "3050");
    EXPECT_EQ(loaded->GetString("nome"), "Oficina & Cia <Ltda>");
    EXPECT_EQ(loaded->GetVariant("lista").toString(), QString(100, u'x'));
    EXPECT_FALSE(loaded->Contains("velho"));

    // The closing tag does not match, so the load fails, and the entries read before must survive
    // it.
    EXPECT_THROW(loaded->LoadFromXML("<TBundle><a>1</b>"), EConvertError);
    EXPECT_EQ(loaded->GetString("nome"), "Oficina & Cia <Ltda>");
}

// Eight threads write 200 names each, none of them shared, so 1600 entries must remain. Each
// thread also reads the whole text between writes, so reading and writing overlap.
TEST(Bundle, ConcurrentWritersLoseNothing)
{
    auto bundle = TBundle::Create();
    constexpr int kThreads = 8;
    constexpr int kKeys = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The shared pointer is captured by value, so each thread holds its own reference to the
        // bundle.
        threads.emplace_back([bundle, t] {
            for (int k = 0; k < kKeys; ++k) {
                bundle->SetInteger(QStringLiteral("t%1.k%2").arg(t).arg(k), k);
                bundle->GetText();
            }
        });
    }
    // The threads must have finished before the count is taken.
    for (auto& thread : threads)
        thread.join();
    ASSERT_EQ(bundle->Count(), kThreads * kKeys);
    EXPECT_EQ(bundle->GetInteger("t7.k199"), 199);
}

}  // namespace
