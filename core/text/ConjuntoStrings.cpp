/*
 * Holds an ordered list of texts and joins them with one separator character. Reading or writing
 * an index outside 0..Count()-1 raises EListError, so SetItem cannot extend the list; Add and
 * AddStrings do that.
 */
#include "core/text/ConjuntoStrings.h"

#include "platform/rtl/SysUtils.h"

std::shared_ptr<IConjuntoStrings> TConjuntoStrings::Create(QChar separator)
{
    return std::make_shared<TConjuntoStrings>(separator);
}

void TConjuntoStrings::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("Índice fora dos limites da lista (%1)").arg(index));
}

QString TConjuntoStrings::GetItem(int index) const
{
    CheckIndex(index);
    return items_[index];
}

void TConjuntoStrings::SetItem(int index, const QString& text)
{
    CheckIndex(index);
    items_[index] = text;
}

int TConjuntoStrings::Add(const QString& text)
{
    items_ << text;
    return Count() - 1;
}

void TConjuntoStrings::AddStrings(const QStringList& list)
{
    for (const QString& line : list)
        Add(line);
}

// An empty list gives an empty text, quoted or not.
QString TConjuntoStrings::GetText(bool quoted) const
{
    QString text;
    for (const QString& item : items_) {
        if (!text.isEmpty())
            text += separator_;
        text += quoted ? QuotedStr(item) : item;
    }
    return text;
}
