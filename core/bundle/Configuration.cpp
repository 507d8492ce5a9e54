/*
 * Presents one branch of a configuration as a configuration of its own. A subset keeps no text
 * entries itself: typed reads and writes go to the parent with the key put behind the prefix, so
 * changes show on both sides at once. Operations that list or filter entries instead take a copy
 * of the parent's whole text and pick out the names that begin with the prefix and a dot. Loading
 * and delimited text end in SetLines, which writes line by line through SetString, while saving
 * writes what GetText builds.
 */
#include "core/bundle/Configuration.h"

#include <QIODevice>

#include "core/errors/Errors.h"
#include "platform/rtl/SysUtils.h"

// Subset depends on shared_from_this, which works only for an object already owned by a
// shared_ptr, so a configuration that will hand out subsets has to be created this way and not on
// the stack.
std::shared_ptr<TConfiguration> TConfiguration::Create()
{
    return std::make_shared<TConfiguration>();
}

std::shared_ptr<IConfiguration> TConfiguration::Subset(const QString& prefix)
{
    // The view shares ownership of this object and so keeps it alive. Subsets nest: "b" taken from
    // the subset "a" turns k into "b.k" here and into "a.b.k" in the root.
    auto self = std::dynamic_pointer_cast<IConfiguration>(shared_from_this());
    return std::make_shared<TSubsetConfiguration>(self, prefix);
}

TSubsetConfiguration::TSubsetConfiguration(std::shared_ptr<IConfiguration> parent, const QString& prefix)
    : parent_(std::move(parent)), prefix_(prefix)
{
}

QString TSubsetConfiguration::ParentKey(const QString& key) const
{
    // An empty key stands for the entry named by the prefix alone. With prefix "db", "host"
    // becomes "db.host" and "" becomes "db", without a trailing dot.
    return key.isEmpty() ? prefix_ : prefix_ + delimiter_ + key;
}

QString TSubsetConfiguration::ChildKey(const QString& parentKey) const
{
    if (!parentKey.startsWith(prefix_, Qt::CaseInsensitive))
        throw EArgumentoInvalido(QStringLiteral("The parent key \"%1\" is not in the subset").arg(parentKey));
    // The reverse of ParentKey for an empty key: the bare prefix maps back to "".
    if (parentKey.size() == prefix_.size())
        return QString();
    // The extra 1 steps over the delimiter, so with prefix "db" the key "DB.Host" gives "Host", in
    // the parent's spelling.
    return parentKey.mid(prefix_.size() + 1);
}

bool TSubsetConfiguration::StartsWithPrefixAndDot(const QString& parentKey, Qt::CaseSensitivity cs) const
{
    // Matching the dot as well keeps out neighbours that merely begin alike: prefix "db" takes
    // "db.host" but neither "dbase.host" nor "db" itself.
    return parentKey.startsWith(prefix_ + delimiter_, cs);
}

TkwStringList TSubsetConfiguration::ParentEntries() const
{
    TkwStringList entries;
    entries.SetText(parent_->GetText());
    return entries;
}

// Conversion, defaults and errors are left to the parent; the typed getters and setters only
// translate the key.
int TSubsetConfiguration::GetInteger(const QString& key) const
{
    return parent_->GetInteger(ParentKey(key));
}

int TSubsetConfiguration::GetInteger(const QString& key, int defaultValue) const
{
    return parent_->GetInteger(ParentKey(key), defaultValue);
}

double TSubsetConfiguration::GetFloat(const QString& key) const
{
    return parent_->GetFloat(ParentKey(key));
}

double TSubsetConfiguration::GetFloat(const QString& key, double defaultValue) const
{
    return parent_->GetFloat(ParentKey(key), defaultValue);
}

bool TSubsetConfiguration::GetBoolean(const QString& key) const
{
    return parent_->GetBoolean(ParentKey(key));
}

bool TSubsetConfiguration::GetBoolean(const QString& key, bool defaultValue) const
{
    return parent_->GetBoolean(ParentKey(key), defaultValue);
}

QString TSubsetConfiguration::GetString(const QString& key) const
{
    return parent_->GetString(ParentKey(key));
}

QString TSubsetConfiguration::GetString(const QString& key, const QString& defaultValue) const
{
    return parent_->GetString(ParentKey(key), defaultValue);
}

void TSubsetConfiguration::SetInteger(const QString& key, int value)
{
    parent_->SetInteger(ParentKey(key), value);
}

void TSubsetConfiguration::SetFloat(const QString& key, double value)
{
    parent_->SetFloat(ParentKey(key), value);
}

void TSubsetConfiguration::SetBoolean(const QString& key, bool value)
{
    parent_->SetBoolean(ParentKey(key), value);
}

void TSubsetConfiguration::SetString(const QString& key, const QString& value)
{
    parent_->SetString(ParentKey(key), value);
}

void TSubsetConfiguration::Remove(const QString& key)
{
    parent_->Remove(ParentKey(key));
    // Variants set through the subset live in this object under the key without prefix, so
    // removing the parent's entry alone would leave them behind.
    TBundle::Remove(key);
}

void TSubsetConfiguration::Clear()
{
    // The loop walks a copy, so removals in the parent cannot shift the indexes still to be
    // visited.
    const TkwStringList entries = ParentEntries();
    for (int i = 0; i < entries.Count(); ++i) {
        const QString name = entries.NameAt(i);
        if (StartsWithPrefixAndDot(name, Qt::CaseSensitive))
            parent_->Remove(name);
    }
}

void TSubsetConfiguration::SetLines(const TkwStringList& lines)
{
    for (int i = 0; i < lines.Count(); ++i) {
        const QString name = lines.NameAt(i);
        // A blank line names no key; setting it would write the bare prefix into the parent.
        if (!name.isEmpty())
            SetString(name, lines.RawValueAt(i));
    }
}

void TSubsetConfiguration::LoadFromFile(const QString& fileName)
{
    TkwStringList lines;
    // Reading and decoding finish before the first write, so an exception in either leaves the
    // parent unchanged.
    lines.SetText(DecodeBundleText(ReadBundleFile(fileName)));
    SetLines(lines);
}

void TSubsetConfiguration::LoadFromStream(QIODevice& stream)
{
    TkwStringList lines;
    lines.SetText(DecodeBundleText(stream.readAll()));
    SetLines(lines);
}

void TSubsetConfiguration::SaveToFile(const QString& fileName) const
{
    WriteBundleFile(fileName, GetText());
}

void TSubsetConfiguration::SaveToStream(QIODevice& stream) const
{
    const QByteArray bytes = GetText().toUtf8();
    // QIODevice::write returns -1 on error and may accept fewer bytes than offered; the comparison
    // catches both.
    if (stream.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Erro de gravação do fluxo de dados"));
}

void TSubsetConfiguration::SetDelimitedText(const QString& text)
{
    if (Trim(text).isEmpty())
        return;
    TkwStringList items;
    items.SetDelimitedText(text);
    SetLines(items);
}

QString TSubsetConfiguration::GetText() const
{
    // A scratch bundle collects the entries under their short names: from "db.host=x" and
    // "ui.w=3", prefix "db" yields only "host=x".
    TConfiguration children;
    const TkwStringList entries = ParentEntries();
    for (int i = 0; i < entries.Count(); ++i) {
        const QString name = entries.NameAt(i);
        if (StartsWithPrefixAndDot(name, Qt::CaseInsensitive))
            children.SetString(ChildKey(name), entries.RawValueAt(i));
    }
    return children.GetText();
}

int TSubsetConfiguration::Count() const
{
    const TkwStringList entries = ParentEntries();
    int count = 0;
    for (int i = 0; i < entries.Count(); ++i) {
        if (StartsWithPrefixAndDot(entries.NameAt(i), Qt::CaseSensitive))
            ++count;
    }
    return count;
}

bool TSubsetConfiguration::Contains(const QString& key) const
{
    return parent_->Contains(ParentKey(key));
}

QString TSubsetConfiguration::GetName(int index) const
{
    const TkwStringList entries = ParentEntries();
    int position = 0;
    for (int i = 0; i < entries.Count(); ++i) {
        const QString name = entries.NameAt(i);
        if (!StartsWithPrefixAndDot(name, Qt::CaseInsensitive))
            continue;
        // The index counts matching entries only. With "ui.w", "db.host" and "db.port" in the
        // parent and prefix "db", index 1 gives "port"; an index that is negative or too high
        // falls through to an empty string.
        if (position == index)
            return ChildKey(name);
        ++position;
    }
    return QString();
}
