/*
 * Keeps permissions in insertion order beside an index from code to position, which Add and Clear
 * must change together. The Can methods go through Find, and a code not in the list is denied.
 */
#include "core/permissions/Permissoes.h"

#include "platform/rtl/Exception.h"

void TPermissoes::Add(const IPermissaoPtr& permissao)
{
    // A repeated code is still appended, but the index keeps its first position: after A, B, A,
    // Find returns item 0 for A. This runs before the append, while Count() is still the new
    // item's position.
    if (!firstIndex_.contains(permissao->GetCode()))
        firstIndex_.insert(permissao->GetCode(), Count());
    items_.push_back(permissao);
}

void TPermissoes::Clear()
{
    items_.clear();
    firstIndex_.clear();
}

IPermissaoPtr TPermissoes::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("Índice fora dos limites da lista (%1)").arg(index));
    return items_[static_cast<size_t>(index)];
}

IPermissaoPtr TPermissoes::Find(const QString& code) const
{
    const auto it = firstIndex_.constFind(code);
    // An unknown code gives null, not an exception, so callers test the pointer before using it.
    return it == firstIndex_.cend() ? nullptr : items_[static_cast<size_t>(*it)];
}

bool TPermissoes::CanAcessar(const QString& code) const
{
    const IPermissaoPtr p = Find(code);
    return p && p->CanAcessar();
}

bool TPermissoes::CanGravar(const QString& code) const
{
    const IPermissaoPtr p = Find(code);
    return p && p->CanGravar();
}

bool TPermissoes::CanConsultar(const QString& code) const
{
    const IPermissaoPtr p = Find(code);
    return p && p->CanConsultar();
}

bool TPermissoes::CanExcluir(const QString& code) const
{
    const IPermissaoPtr p = Find(code);
    return p && p->CanExcluir();
}

bool TPermissoes::CanIncluir(const QString& code) const
{
    const IPermissaoPtr p = Find(code);
    return p && p->CanIncluir();
}
