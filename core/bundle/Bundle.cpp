/*
 * Keeps name=value entries in a string list and converts typed values to and from text at each
 * access. The typed getters all read through RawValue. Files and streams are decoded by
 * DecodeBundleText on the way in and written as UTF-8 on the way out, and Assign and Clone copy a
 * bundle over that same stream path. Loads read and parse their input before they take the lock,
 * so one that raises there leaves the old entries in place.
 */
#include "core/bundle/Bundle.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "core/bundle/Base64.h"
#include "core/bundle/VarSerialization.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/rtl/WholeFile.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// A number is true when not zero; "True"/"False" in any case.
bool TryTextToBool(const QString& text, bool& value)
{
    double number = 0;
    // Numbers are tried first, so "0" is false and "2" is true. Text that fits no form leaves
    // value untouched.
    if (TryStrToFloat(text, number)) {
        value = number != 0;
        return true;
    }
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    return false;
}

}  // namespace

QString DecodeBundleText(const QByteArray& bytes)
{
    QByteArray body = bytes;
    // The three-byte UTF-8 mark is cut off here; left in, it would become part of the first
    // entry's name.
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.mid(3));
    // Files of the family's Windows programs are Latin-1; ours are UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    // A Latin-1 "é" is the single byte E9, which followed by "=" is invalid UTF-8 and leads here.
    // Latin-1 gives every byte a character, so this fallback can't fail, and pure ASCII reads the
    // same either way.
    if (utf8.hasError())
        return QString::fromLatin1(body);
    return text;
}

QByteArray ReadBundleFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\". %2")
                            .arg(fileName, file.errorString()));
    return file.readAll();
}

void WriteBundleFile(const QString& fileName, const QString& text)
{
    if (QString erro; !WriteWholeFile(fileName, text.toUtf8(), &erro))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\". %2").arg(fileName, erro));
}

TBundle::TBundle() = default;
TBundle::~TBundle() = default;

std::shared_ptr<TBundle> TBundle::Create()
{
    return std::make_shared<TBundle>();
}

QString TBundle::RawValue(const QString& key, bool& found) const
{
    Guard guard(lock_);
    const int index = list_.IndexOfName(key);
    // found separates an absent key from one whose value is empty; the text is empty in both
    // cases.
    found = index >= 0;
    return found ? list_.ValueAt(index) : QString();
}

int TBundle::GetInteger(const QString& key) const
{
    bool found = false;
    // An absent key arrives here as empty text, which isn't a number and raises instead of
    // answering 0. The overload with a default is the one for optional keys.
    return StrToInt(RawValue(key, found));
}

int TBundle::GetInteger(const QString& key, int defaultValue) const
{
    bool found = false;
    int value = 0;
    const QString text = RawValue(key, found);
    // The default covers an absent key as well as text that isn't an integer: "abc" gives
    // defaultValue and no error.
    return found && TryStrToInt(text, value) ? value : defaultValue;
}

double TBundle::GetFloat(const QString& key) const
{
    bool found = false;
    return StrToFloat(RawValue(key, found));
}

double TBundle::GetFloat(const QString& key, double defaultValue) const
{
    bool found = false;
    double value = 0;
    const QString text = RawValue(key, found);
    return found && TryStrToFloat(text, value) ? value : defaultValue;
}

bool TBundle::GetBoolean(const QString& key) const
{
    bool found = false;
    bool value = false;
    const QString text = RawValue(key, found);
    // Empty text is neither a number nor True or False, so an absent key raises here too.
    if (!TryTextToBool(text, value))
        throw EConvertError(QStringLiteral("'%1' não é um valor lógico válido").arg(text));
    return value;
}

bool TBundle::GetBoolean(const QString& key, bool defaultValue) const
{
    bool found = false;
    bool value = false;
    const QString text = RawValue(key, found);
    return found && TryTextToBool(text, value) ? value : defaultValue;
}

QString TBundle::GetString(const QString& key) const
{
    bool found = false;
    return RawValue(key, found);
}

QString TBundle::GetString(const QString& key, const QString& defaultValue) const
{
    bool found = false;
    const QString text = RawValue(key, found);
    // A key present with empty text answers that empty text, not the default.
    return found ? text : defaultValue;
}

QVariant TBundle::GetVariant(const QString& key) const
{
    bool found = false;
    const QString text = RawValue(key, found);
    // An absent or empty value reads as Null. Other text must come from SetVariant: a key set to
    // 12 by SetInteger has only two characters, so DecodeBase64 raises EConvertError.
    if (text.isEmpty())
        return VarNull();
    return TVarSerialization::BinaryToVariant(DecodeBase64(text));
}

void TBundle::SetInteger(const QString& key, int value)
{
    SetString(key, QString::number(value));
}

void TBundle::SetFloat(const QString& key, double value)
{
    SetString(key, FloatToStr(value));
}

void TBundle::SetBoolean(const QString& key, bool value)
{
    SetString(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void TBundle::SetString(const QString& key, const QString& value)
{
    Guard guard(lock_);
    list_.SetValue(key, value);
}

void TBundle::SetVariant(const QString& key, const QVariant& value)
{
    // The value is encoded before the lock is taken, so other threads wait only for the store
    // itself.
    const QString text = EncodeBase64(TVarSerialization::VariantToBinary(value));
    Guard guard(lock_);
    list_.SetValue(key, text);
}

void TBundle::Remove(const QString& key)
{
    Guard guard(lock_);
    const int index = list_.IndexOfName(key);
    if (index >= 0)
        list_.Delete(index);
}

void TBundle::Clear()
{
    Guard guard(lock_);
    list_.Clear();
}

void TBundle::LoadFromFile(const QString& fileName)
{
    // Reading and decoding come first; SetText then replaces all entries in one step under the
    // lock.
    const QString text = DecodeBundleText(ReadBundleFile(fileName));
    Guard guard(lock_);
    list_.SetText(text);
}

void TBundle::LoadFromStream(QIODevice& stream)
{
    const QString text = DecodeBundleText(stream.readAll());
    Guard guard(lock_);
    list_.SetText(text);
}

void TBundle::SaveToFile(const QString& fileName) const
{
    WriteBundleFile(fileName, GetText());
}

void TBundle::SaveToStream(QIODevice& stream) const
{
    const QByteArray bytes = GetText().toUtf8();
    // The comparison is in bytes of UTF-8, where "é" counts two, and a partial write is treated as
    // a failure.
    if (stream.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Erro de gravação do fluxo de dados"));
}

void TBundle::SetDelimitedText(const QString& text)
{
    // Entries are merged, not replaced: a name already present gets the new value and names
    // missing from the text keep theirs. Blank text changes nothing.
    if (Trim(text).isEmpty())
        return;
    TkwStringList items;
    items.SetDelimitedText(text);
    // The lock spans the whole loop, so no other thread sees half of the entries merged. SetString
    // takes it again for each one, which works only because the mutex is recursive.
    Guard guard(lock_);
    for (int i = 0; i < items.Count(); ++i) {
        const QString name = items.NameAt(i);
        if (!name.isEmpty())
            SetString(name, items.RawValueAt(i));
    }
}

QString TBundle::GetText() const
{
    Guard guard(lock_);
    return list_.Text();
}

int TBundle::Count() const
{
    Guard guard(lock_);
    return list_.Count();
}

bool TBundle::Contains(const QString& key) const
{
    Guard guard(lock_);
    return list_.IndexOfName(key) >= 0;
}

QString TBundle::GetName(int index) const
{
    Guard guard(lock_);
    return list_.NameAt(index);
}

void TBundle::Assign(const IBundle& source)
{
    // The source writes under its own lock, then we load under ours.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    source.SaveToStream(buffer);
    // Writing left the position at the end. Without going back to the start, the load would read
    // nothing and empty this bundle.
    buffer.seek(0);
    LoadFromStream(buffer);
}

void TBundle::AssignText(const IBundle& source)
{
    // Unlike Assign, this keeps the entries the source lacks. The source's text is fetched
    // completely before this bundle's own lock is taken.
    SetDelimitedText(source.GetText());
}

void TBundle::SaveToXML(QString& document) const
{
    document.clear();
    QXmlStreamWriter writer(&document);
    writer.writeStartDocument(QStringLiteral("1.0"));
    // ClassName is virtual, so a descendant can name its own root element; LoadFromXML accepts
    // whatever root it finds.
    writer.writeStartElement(ClassName());
    {
        Guard guard(lock_);
        // Names are written as element names, so a key must be valid as one, for example without
        // blanks. Values go out in their raw form, and loading puts them back as raw lines.
        for (int i = 0; i < list_.Count(); ++i)
            writer.writeTextElement(list_.NameAt(i), list_.RawValueAt(i));
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    // QXmlStreamWriter on a QString declares no encoding; the document's is utf-8.
    document.replace(QLatin1String("<?xml version=\"1.0\"?>"),
                     QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    // CR LF pairs inside values are dropped too. Wrapped Base64 survives this, since DecodeBase64
    // skips line breaks anyway.
    document.remove(QLatin1String("\r\n"));
}

void TBundle::LoadFromXML(const QString& document)
{
    // Entries are gathered in a local list, and the bundle's own list is replaced only after the
    // whole document has been read without error.
    TkwStringList entries;
    QXmlStreamReader reader(document);
    if (!reader.readNextStartElement())
        throw EConvertError(QStringLiteral("Documento XML inválido: %1").arg(reader.errorString()));
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        // Text of nested elements is joined into the value instead of raising an error.
        const QString value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        // An element name can't contain "=", so the first one in the line ends the name and a
        // value such as "a=b" stays whole.
        entries.Append(name + u'=' + value);
    }
    // The loop ends in the same way at the root's end tag and at a syntax error; only this check
    // tells a complete document from a broken one.
    if (reader.hasError())
        throw EConvertError(QStringLiteral("Documento XML inválido: %1").arg(reader.errorString()));
    Guard guard(lock_);
    list_.Clear();
    for (const QString& line : entries.Lines())
        list_.Append(line);
}

std::shared_ptr<IBundle> TBundle::Clone() const
{
    // The copy is a plain TBundle holding its own list and lock, so later changes to either bundle
    // don't reach the other.
    auto copy = TBundle::Create();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    SaveToStream(buffer);
    buffer.seek(0);
    copy->LoadFromStream(buffer);
    return copy;
}
