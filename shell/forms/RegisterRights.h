#pragma once

#include <QString>
#include <functional>

#include "core/permissions/Permissao.h"

// The logged-on user's rights over a register, as the register forms ask them. Start-up points the
// provider at the user's permission list; without one every right is refused.
using TRightsProvider = std::function<IPermissaoPtr(const QString& codigoPrograma)>;
void SetRegisterRightsProvider(TRightsProvider provider);

enum class TRegisterRight { Acessar, Incluir, Gravar, Excluir };

// True when the user holds the right; otherwise the clerk is told so and the result is false.
bool CheckRegisterRight(const QString& codigoPrograma, TRegisterRight right);
// The same question without telling the clerk.
bool HasRegisterRight(const QString& codigoPrograma, TRegisterRight right);
// The text shown when a right is refused.
QString RegisterRightRefusal(TRegisterRight right);
