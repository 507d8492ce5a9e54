#include "registers/veiculos/ClienteEmpresa.h"

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"

std::optional<QString> NomeClienteDaEmpresa(int codigo, TIBDatabase* database, TIBTransaction* transaction)
{
    TIBDatabase* db = database ? database : Connection().GetDatabase();
    TIBSQL query(db, transaction ? transaction : db->DefaultTransaction);
    query.SetSQL(QStringLiteral(
        "select anome from cliente where acodcliente = :codigo and acodempresa = :empresa"));
    query.ParamByName(QStringLiteral("codigo")).SetAsInteger(codigo);
    query.ParamByName(QStringLiteral("empresa")).SetAsVariant(GetCodEmpresaAtual());
    query.ExecQuery();
    std::optional<QString> nome;
    if (!query.Eof())
        nome = query.Fields()[0].AsString();
    query.Close();
    return nome;
}
