#include "platform/data/FieldNameIndex.h"

#include <QChar>
#include <QString>

#include "platform/data/Field.h"

namespace {

// Names equal when compared without case hash alike: each UTF-16 unit folded as the comparison
// folds it; units of characters outside the basic plane count alike.
size_t NameHash(QStringView name)
{
    size_t hash = 14695981039346656037ull;
    for (const QChar ch : name) {
        char16_t unit = ch.unicode();
        if (unit < 0x80) {
            if (unit >= u'A' && unit <= u'Z')
                unit = static_cast<char16_t>(unit + (u'a' - u'A'));
        } else if (ch.isSurrogate()) {
            unit = 0xD800;
        } else {
            unit = ch.toCaseFolded().unicode();
        }
        hash = (hash ^ unit) * 1099511628211ull;
    }
    return hash ^ (hash >> 29);
}

bool SameName(const TField& field, QStringView name)
{
    return field.FieldName.size() == name.size() && QStringView(field.FieldName).compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace

void TFieldNameIndex::Build(const std::vector<std::unique_ptr<TField>>& fields)
{
    size_t size = 8;
    while (size < fields.size() * 2)
        size *= 2;
    slots_.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i])
            continue;
        // Only the first field of a name is found, as a search from the start finds it.
        for (size_t slot = NameHash(fields[i]->FieldName) & mask;; slot = (slot + 1) & mask) {
            const int at = slots_[slot];
            if (at == 0) {
                slots_[slot] = static_cast<int>(i) + 1;
                break;
            }
            if (SameName(*fields[static_cast<size_t>(at - 1)], fields[i]->FieldName))
                break;
        }
    }
    built_ = true;
}

TField* TFieldNameIndex::Find(const std::vector<std::unique_ptr<TField>>& fields, QStringView name)
{
    if (!built_)
        Build(fields);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = NameHash(name) & mask;; slot = (slot + 1) & mask) {
        const int at = slots_[slot];
        if (at == 0 || static_cast<size_t>(at) > fields.size())
            return nullptr;
        TField* field = fields[static_cast<size_t>(at - 1)].get();
        if (field && SameName(*field, name))
            return field;
    }
}
