#pragma once

#include <QString>
#include <functional>

#include "core/permissions/Permissao.h"

// The logged-on user's rights over a register, as the register forms ask them. Start-up points the
// provider at the user's permission list; without one every right is refused.
using TRightsProvider = std::function<IPermissaoPtr(const QString& codigoPrograma)>;
void SetRegisterRightsProvider(TRightsProvider provider);

enum class TRegisterRight { Acessar, Incluir, Gravar, Excluir };

// True when the user holds the right, without telling the clerk anything.
bool HasRegisterRight(const QString& codigoPrograma, TRegisterRight right);
// True when the user holds the right; otherwise the clerk is told so and the result is false.
bool CheckRegisterRight(const QString& codigoPrograma, TRegisterRight right);
// Raises ESecurityError "Acesso negado" when the user lacks the right.
void RequireRegisterRight(const QString& codigoPrograma, TRegisterRight right);
// The text shown when a right is refused.
QString RegisterRightRefusal(TRegisterRight right);
