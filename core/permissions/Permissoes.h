#pragma once

#include "core/permissions/Permissao.h"

#include <QHash>
#include <vector>

// An ordered list of permissions: the catalogue, or the rights of the logged-on user.
// A code may appear twice; every look-up answers from the first entry.
class TPermissoes {
public:
    void Add(const IPermissaoPtr& permissao);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises EListError outside 0..Count()-1.
    IPermissaoPtr GetItem(int index) const;

    // The first entry whose code equals the text exactly (case and blanks count), or null.
    IPermissaoPtr Find(const QString& code) const;

    // False when no entry has the code. There is no print test here: find the entry and ask it.
    bool CanAcessar(const QString& code) const;
    bool CanGravar(const QString& code) const;
    bool CanConsultar(const QString& code) const;
    bool CanExcluir(const QString& code) const;
    bool CanIncluir(const QString& code) const;

private:
    std::vector<IPermissaoPtr> items_;
    QHash<QString, int> firstIndex_;  // code -> index of its first entry (codes never change)
};
