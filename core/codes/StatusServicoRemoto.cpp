/*
 * Turns a status number into its display text; a number without a case leaves the switch and
 * reaches the throw.
 */
#include "core/codes/StatusServicoRemoto.h"

#include "platform/rtl/Exception.h"

QString TStatusServicoRemoto::GetDescricao(int status)
{
    switch (status) {
    case Parado: return QStringLiteral("Parado");
    case Inacessivel: return QStringLiteral("Inacessível");
    case Consultando: return QStringLiteral("Consultando");
    case Concluido: return QStringLiteral("Concluído");
    }
    throw EArgumentException(QStringLiteral("Código de status do serviço remoto inválido"));
}
