/*
 * Reads the client and the vehicle for the inspection form with one query each on the shared
 * connection and transaction. The two treat a missing row differently: the client must exist, so
 * its absence throws, while an unknown plate just returns false. Texts come back trimmed, and the
 * fuel letter is turned into its name on the way.
 */
#include "orders/forms/CheckListConsultas.h"

#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"

TClienteCheckList ConsultarClienteCheckList(const QVariant& clienteId)
{
    if (VarIsClear(clienteId))
        throw EValidationError(QStringLiteral("Cliente não cadastrado"));
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    consulta.SetSQL(QStringLiteral("select aendereco, acidade, abairro, auf, acpf, acep, acelular, afone "
                                   "from cliente where acodcliente = :cliente_id"));
    consulta.ParamByName(QStringLiteral("cliente_id")).SetAsInteger(clienteId.toInt());
    consulta.ExecQuery();
    if (consulta.Eof())
        throw EValidationError(QStringLiteral("Cliente não cadastrado"));
    const auto texto = [&](const char* campo) { return consulta.FieldByName(QString::fromLatin1(campo)).AsString().trimmed(); };
    return {texto("AENDERECO"), texto("ACIDADE"), texto("ABAIRRO"), texto("AUF"),
            texto("ACPF"),      texto("ACEP"),    texto("ACELULAR"), texto("AFONE")};
}

bool ConsultarVeiculoCheckList(const QString& placa, TVeiculoCheckList& veiculo)
{
    // Cleared first, so that a false result never leaves the data of an earlier vehicle in the
    // caller's structure.
    veiculo = TVeiculoCheckList();
    if (placa.trimmed().isEmpty())
        return false;
    TIBSQL consulta(Connection().Database1, Connection().IBTransaction1);
    // The left join keeps a vehicle whose type is not registered; its Tipo is then empty.
    consulta.SetSQL(QStringLiteral("select v.modelo, v.cor, v.descr_veiculo, v.tipo_combustivel, v.ano, v.num_chassi, "
                                   "vt.adescricao tipo_veiculo from veiculos v "
                                   "left join veiculos_tipos vt on (v.tipo_id = vt.id) where placa = :placa"));
    consulta.ParamByName(QStringLiteral("placa")).SetAsString(placa.trimmed());
    consulta.ExecQuery();
    if (consulta.Eof())
        return false;
    const auto texto = [&](const char* campo) { return consulta.FieldByName(QString::fromLatin1(campo)).AsString().trimmed(); };
    veiculo.Tipo = texto("TIPO_VEICULO");
    veiculo.Modelo = texto("MODELO");
    veiculo.Cor = texto("COR");
    veiculo.Descricao = texto("DESCR_VEICULO");
    veiculo.Combustivel = DescricaoCombustivel(texto("TIPO_COMBUSTIVEL"));
    veiculo.Ano = texto("ANO");
    veiculo.Chassi = texto("NUM_CHASSI");
    return true;
}

QString DescricaoCombustivel(const QString& letra)
{
    static const QString kLetras = QStringLiteral("AGDNTO");
    static const QString kNomes[] = {QStringLiteral("Álcool"), QStringLiteral("Gasolina"), QStringLiteral("Diesel"),
                                     QStringLiteral("GNV"),    QStringLiteral("TotalFlex"), QStringLiteral("Outro")};
    // The length is tested because indexOf looks for substrings: an empty text or "AG" would be
    // found at 0 and read as the first fuel. "D" is at position 2 and gives "Diesel", so both
    // lists must keep the same order.
    const int posicao = letra.size() == 1 ? kLetras.indexOf(letra) : -1;
    return posicao < 0 ? QStringLiteral("(Não informado)") : kNomes[posicao];
}
