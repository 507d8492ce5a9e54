#include "orders/relatorios/uResDiarioMovEstoque.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Variants.h"

namespace {

struct LinhaMov {
    QDate dia;
    QString produto;
    QString descricao;
    double qtdeEnt = 0;
    double valorEnt = 0;
    double qtdeSai = 0;
    double valorSai = 0;
    int os = 0;
    QString placa;
};

struct EntradaMov {
    double qtde = 0;
    double valor = 0;
};

TFieldDef Campo(const QString& nome, TFieldType tipo, int tamanho = 0)
{
    TFieldDef campo;
    campo.Name = nome;
    campo.DataType = tipo;
    campo.Size = tamanho;
    return campo;
}

std::shared_ptr<TDataPacket> CamposMov()
{
    auto packet = std::make_shared<TDataPacket>();
    packet->Fields = {Campo(QStringLiteral("dmovimentacao"), TFieldType::ftDateTime),
                      Campo(QStringLiteral("acodproduto"), TFieldType::ftString, 14),
                      Campo(QStringLiteral("adescricao"), TFieldType::ftString, 45),
                      Campo(QStringLiteral("nqtde_ent"), TFieldType::ftFloat),
                      Campo(QStringLiteral("nvalor_ent"), TFieldType::ftFloat),
                      Campo(QStringLiteral("nqtde_sai"), TFieldType::ftFloat),
                      Campo(QStringLiteral("nvalor_sai"), TFieldType::ftFloat),
                      Campo(QStringLiteral("cod_os"), TFieldType::ftInteger),
                      Campo(QStringLiteral("placa"), TFieldType::ftString, 10)};
    return packet;
}

void ParametrosMov(TIBSQL& sql, const QDate& inicio, const QDate& fim)
{
    if (TIBXSQLVAR* empresa = sql.Params().ByName(QStringLiteral("ACODEMPRESA")))
        empresa->SetAsString(GetCodEmpresaAtualText());
    sql.ParamByName(QStringLiteral("DT_INI")).SetAsDateTime(QDateTime(inicio, QTime(0, 0)));
    sql.ParamByName(QStringLiteral("DT_FIN")).SetAsDateTime(QDateTime(fim, QTime(23, 59, 59, 999)));
}

QString ChaveMov(const QString& produto, int os)
{
    return produto + QLatin1Char('\x1f') + QString::number(os);
}

}  // namespace

QString TResDiarioMovEstoque::SqlMovimentos()
{
    // Every movement of the period that the report lists, the latest last: the lines sum them by day,
    // product and order, and the latest of a product in an order gives its unit value. A movement
    // belongs to the company of its service order; one whose order no longer exists stays listed,
    // without a plate.
    return QStringLiteral(
        "select cast(M.DALTERACAO as date) as DIA, M.ACODPRODUTO, P.ADESCRICAO, M.COD_OS, O.PLACA, M.TIPO, M.NQTDE, "
        "M.NVALOR "
        "from MOV_ITENS_OS M "
        "join PRODUTOS P on P.ACODPRODUTO = M.ACODPRODUTO and P.ACODEMPRESA = :ACODEMPRESA "
        "left join PEDIDOS O on O.NUMERO = M.COD_OS and O.TIPO = 'R' and O.ACODEMPRESA = :ACODEMPRESA "
        "where M.DALTERACAO between :DT_INI and :DT_FIN and coalesce(P.TIPOPRODUTO, '') not in ('2', '3') "
        "and (O.ID is not null or not exists "
        "(select 1 from PEDIDOS X where X.TIPO = 'R' and X.NUMERO = M.COD_OS)) "
        "order by M.DALTERACAO");
}

QString TResDiarioMovEstoque::SqlEntradas()
{
    // The product is read after the invoice's items, by code and company: through an inner join the
    // engine may walk the company's whole product list against each invoice instead. Items whose
    // product the company does not have stay out.
    return QStringLiteral(
        "select cast(N.DENTSAID as date) as DIA, I.ACODPRODUTO, P.ADESCRICAO, I.NQTDE, I.NPRECOCOMPRA "
        "from NOTAS N join NOTAS_ITEMS I on I.NOTA_ID = N.ID "
        "left join PRODUTOS P on P.ACODPRODUTO = I.ACODPRODUTO and P.ACODEMPRESA = N.ACODEMPRESA "
        "where N.ACODEMPRESA = :ACODEMPRESA and N.TIPO = 'E' and N.ESPECIE = 'N' and P.ID is not null "
        "and N.DENTSAID between :DT_INI and :DT_FIN "
        "order by N.DENTSAID, I.ACODPRODUTO, I.ID");
}

void TResDiarioMovEstoque::Montar(TClientDataSet& cdsDados, const QDate& inicio, const QDate& fim)
{
    TIBSQL sql(Connection().GetDatabase(), Connection().GetTransaction());

    // Receipts of each product per invoice day; every invoice item kept for the never-moved ones.
    struct ItemNota {
        QDate dia;
        QString produto, descricao;
        EntradaMov entrada;
    };
    std::vector<ItemNota> itens;
    QHash<QString, std::map<QDate, EntradaMov>> entradas;
    sql.SetSQL(SqlEntradas());
    ParametrosMov(sql, inicio, fim);
    for (sql.ExecQuery(); !sql.Eof(); sql.Next()) {
        ItemNota item;
        item.dia = sql.Fields()[0].AsDate();
        item.produto = sql.Fields()[1].AsTrimString();
        item.descricao = sql.Fields()[2].AsTrimString();
        item.entrada.qtde = sql.Fields()[3].AsDouble();
        item.entrada.valor = item.entrada.qtde * sql.Fields()[4].AsDouble();
        EntradaMov& dia = entradas[item.produto][item.dia];
        dia.qtde += item.entrada.qtde;
        dia.valor += item.entrada.valor;
        itens.push_back(std::move(item));
    }
    sql.Close();

    // Deliveries per day, product and order; the latest movement of a product in an order gives
    // its unit value.
    struct SaidaMov {
        QString descricao, placa;
        double qtde = 0;
    };
    std::map<std::tuple<QDate, QString, int>, SaidaMov> saidas;
    QHash<QString, double> valores;
    sql.SetSQL(SqlMovimentos());
    ParametrosMov(sql, inicio, fim);
    for (sql.ExecQuery(); !sql.Eof(); sql.Next()) {
        const QString produto = sql.Fields()[1].AsTrimString();
        const int os = sql.Fields()[3].AsInteger();
        SaidaMov& saida = saidas[{sql.Fields()[0].AsDate(), produto, os}];
        saida.descricao = sql.Fields()[2].AsTrimString();
        saida.placa = sql.Fields()[4].AsTrimString();
        const double qtde = sql.Fields()[6].AsDouble();
        saida.qtde += sql.Fields()[5].AsTrimString() == QLatin1String("S") ? qtde : -qtde;
        valores.insert(ChaveMov(produto, os), sql.Fields()[7].AsDouble());
    }
    sql.Close();

    std::vector<LinhaMov> linhas;
    QHash<QString, QString> movidos;  // product -> description
    QDate diaAnterior;
    QString produtoAnterior;
    for (const auto& [chave, saida] : saidas) {
        LinhaMov linha;
        std::tie(linha.dia, linha.produto, linha.os) = chave;
        linha.descricao = saida.descricao;
        linha.placa = saida.placa;
        linha.qtdeSai = saida.qtde;
        linha.valorSai = linha.qtdeSai * valores.value(ChaveMov(linha.produto, linha.os));
        // The day's receipts go on the product's first line of the day, and leave the map.
        if (linha.dia != diaAnterior || linha.produto != produtoAnterior) {
            auto produto = entradas.find(linha.produto);
            if (produto != entradas.end()) {
                auto dia = produto->find(linha.dia);
                if (dia != produto->end()) {
                    linha.qtdeEnt = dia->second.qtde;
                    linha.valorEnt = dia->second.valor;
                    produto->erase(dia);
                }
            }
        }
        diaAnterior = linha.dia;
        produtoAnterior = linha.produto;
        movidos.insert(linha.produto, linha.descricao);
        linhas.push_back(std::move(linha));
    }

    // Receipts of moved products on days they did not move: a line of their own on that day.
    for (auto produto = entradas.begin(); produto != entradas.end(); ++produto) {
        auto movido = movidos.constFind(produto.key());
        if (movido == movidos.constEnd())
            continue;
        for (const auto& [dia, entrada] : produto.value()) {
            LinhaMov linha;
            linha.dia = dia;
            linha.produto = produto.key();
            linha.descricao = movido.value();
            linha.qtdeEnt = entrada.qtde;
            linha.valorEnt = entrada.valor;
            linhas.push_back(std::move(linha));
        }
    }
    // Never-moved purchases: one line per invoice item under the period's last day.
    for (ItemNota& item : itens) {
        if (movidos.contains(item.produto))
            continue;
        LinhaMov linha;
        linha.dia = fim;
        linha.produto = std::move(item.produto);
        linha.descricao = std::move(item.descricao);
        linha.qtdeEnt = item.entrada.qtde;
        linha.valorEnt = item.entrada.valor;
        linhas.push_back(std::move(linha));
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaMov& a, const LinhaMov& b) {
        if (a.dia != b.dia)
            return a.dia < b.dia;
        return a.produto < b.produto;
    });

    cdsDados.Close();
    cdsDados.SetData(CamposMov());
    cdsDados.DisableControls();
    TField& dmovimentacao = cdsDados.FieldByName(QStringLiteral("dmovimentacao"));
    TField& acodproduto = cdsDados.FieldByName(QStringLiteral("acodproduto"));
    TField& adescricao = cdsDados.FieldByName(QStringLiteral("adescricao"));
    TField& nqtdeEnt = cdsDados.FieldByName(QStringLiteral("nqtde_ent"));
    TField& nvalorEnt = cdsDados.FieldByName(QStringLiteral("nvalor_ent"));
    TField& nqtdeSai = cdsDados.FieldByName(QStringLiteral("nqtde_sai"));
    TField& nvalorSai = cdsDados.FieldByName(QStringLiteral("nvalor_sai"));
    TField& codOs = cdsDados.FieldByName(QStringLiteral("cod_os"));
    TField& placa = cdsDados.FieldByName(QStringLiteral("placa"));
    QDateTime dia;  // made once per day: a local date-time asks the system's time zone each time
    for (const LinhaMov& linha : linhas) {
        if (dia.date() != linha.dia)
            dia = QDateTime(linha.dia, QTime(0, 0));
        cdsDados.Append();
        dmovimentacao.SetValue(dia);
        acodproduto.SetAsString(linha.produto);
        adescricao.SetAsString(linha.descricao);
        nqtdeEnt.SetAsFloat(linha.qtdeEnt);
        nvalorEnt.SetAsFloat(linha.valorEnt);
        nqtdeSai.SetAsFloat(linha.qtdeSai);
        nvalorSai.SetAsFloat(linha.valorSai);
        codOs.SetAsInteger(linha.os);
        placa.SetAsString(linha.placa);
        cdsDados.Post();
    }
    cdsDados.EnableControls();
    cdsDados.First();
}
