/*
 * Pairs a program code with a bit mask of rights and answers yes or no for each right. The
 * constructor and SetRights store the mask unchecked, and each Can method passes one Mask constant
 * to Has, which tests it against the current value. Code and description stay as constructed,
 * while a change of rights is seen at once by every holder of the same pointer.
 */
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class IPermissao;
using IPermissaoPtr = std::shared_ptr<IPermissao>;

// One program code ("CLIENTES", "S_CONCLUIR_OS") with the mask of rights a user holds on it.
class IPermissao {
public:
    virtual ~IPermissao() = default;

    virtual QString GetCode() const = 0;
    virtual QString GetDescricao() const = 0;
    virtual qint32 GetRights() const = 0;
    virtual void SetRights(qint32 rights) = 0;
    virtual IPermissaoPtr Clone() const = 0;

    // The rights are independent and none implies another: a mask of 8 passes CanConsultar but
    // fails CanAcessar.
    virtual bool CanAcessar() const = 0;
    virtual bool CanGravar() const = 0;
    virtual bool CanConsultar() const = 0;
    virtual bool CanExcluir() const = 0;
    virtual bool CanIncluir() const = 0;
    virtual bool CanImprimir() const = 0;
};

class TPermissao : public IPermissao {
public:
    // The rights, one bit each; tests and masks are always built from these.
    static constexpr qint32 MaskIncluir() { return 1; }
    static constexpr qint32 MaskGravar() { return 2; }
    static constexpr qint32 MaskExcluir() { return 4; }
    static constexpr qint32 MaskConsultar() { return 8; }
    static constexpr qint32 MaskImprimir() { return 16; }
    static constexpr qint32 MaskAcessar() { return 32; }

    TPermissao(const QString& code, const QString& descricao, qint32 rights);
    static IPermissaoPtr Create(const QString& code, const QString& descricao, qint32 rights);

    QString GetCode() const override { return code_; }
    QString GetDescricao() const override { return descricao_; }
    qint32 GetRights() const override { return rights_; }
    void SetRights(qint32 rights) override { rights_ = rights; }
    IPermissaoPtr Clone() const override;

    bool CanAcessar() const override { return Has(MaskAcessar()); }
    bool CanGravar() const override { return Has(MaskGravar()); }
    bool CanConsultar() const override { return Has(MaskConsultar()); }
    bool CanExcluir() const override { return Has(MaskExcluir()); }
    bool CanIncluir() const override { return Has(MaskIncluir()); }
    bool CanImprimir() const override { return Has(MaskImprimir()); }

private:
    // With rights 42 (32 + 8 + 2), Has(8) is true and Has(4) is false. A mask of several bits
    // would pass when just one of them is set.
    bool Has(qint32 mask) const { return (rights_ & mask) != 0; }

    QString code_;
    QString descricao_;
    qint32 rights_;
};
