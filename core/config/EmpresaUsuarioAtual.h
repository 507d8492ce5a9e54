#pragma once

#include <QVariant>
#include <functional>

// The current company and the logged-on user are business modules of the shell, made at start-up.
// The core reads their codes through these hooks; until a hook is set the code reads Null.
using TCodigoAtualProvider = std::function<QVariant()>;

void SetCodEmpresaAtualProvider(TCodigoAtualProvider provider);
QVariant GetCodEmpresaAtual();
// The current company's code as the text kept in TABPARAM and the counter tables ("1").
QString GetCodEmpresaAtualText();

void SetCodUsuarioAtualProvider(TCodigoAtualProvider provider);
QVariant GetCodUsuarioAtual();
