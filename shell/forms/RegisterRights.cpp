/*
 * Answers whether the user may open, insert into, change or delete from a register.
 * HasRegisterRight hands the program code to one process-wide provider and reads the flag for the
 * right from the permission object it gets back. CheckRegisterRight and RequireRegisterRight build
 * on that answer and differ only in how a refusal is told, by a warning or by an exception.
 */
#include "shell/forms/RegisterRights.h"

#include "core/errors/Errors.h"
#include "shell/controls/kwDialogs.h"

namespace {

TRightsProvider& Provider()
{
    // Built on first use, so a provider can be set during start-up whatever the order in which
    // other static objects are made.
    static TRightsProvider provider;
    return provider;
}

}  // namespace

void SetRegisterRightsProvider(TRightsProvider provider)
{
    Provider() = std::move(provider);
}

QString RegisterRightRefusal(TRegisterRight right)
{
    switch (right) {
    case TRegisterRight::Incluir:
        return QStringLiteral("Acesso Negado! Você não tem permissão para incluir registros neste cadastro.");
    case TRegisterRight::Gravar:
        return QStringLiteral("Acesso Negado! Você não tem permissão para alterar registros neste cadastro.");
    case TRegisterRight::Excluir:
        return QStringLiteral("Acesso Negado! Você não tem permissão para excluir registros neste cadastro.");
    // Acessar has no text of its own and ends in the general refusal below.
    case TRegisterRight::Acessar:
        break;
    }
    return QStringLiteral("Acesso Negado!");
}

bool HasRegisterRight(const QString& codigoPrograma, TRegisterRight right)
{
    // Asked again on each call, so no right is remembered here; a provider that returns null for
    // the code refuses it too.
    const IPermissaoPtr permissao = Provider() ? Provider()(codigoPrograma) : nullptr;
    bool allowed = false;
    if (permissao) {
        switch (right) {
        case TRegisterRight::Acessar: allowed = permissao->CanAcessar(); break;
        case TRegisterRight::Incluir: allowed = permissao->CanIncluir(); break;
        case TRegisterRight::Gravar: allowed = permissao->CanGravar(); break;
        case TRegisterRight::Excluir: allowed = permissao->CanExcluir(); break;
        }
    }
    return allowed;
}

bool CheckRegisterRight(const QString& codigoPrograma, TRegisterRight right)
{
    const bool allowed = HasRegisterRight(codigoPrograma, right);
    if (!allowed)
        ShowWarning(RegisterRightRefusal(right));
    return allowed;
}

void RequireRegisterRight(const QString& codigoPrograma, TRegisterRight right)
{
    if (!HasRegisterRight(codigoPrograma, right))
        throw ESecurityError(QStringLiteral("Acesso negado"));
}
