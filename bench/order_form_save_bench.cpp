// Saving a new service order of 50 goods through the order form's controller (the checks of the
// vehicle and client, numbering, header, items, journal rows, warehouse queue rows, commit), against the bare client running the same
// statements in one transaction, each prepared once per round. The shop holds 30,000 orders of two
// companies with 150,000 items and 2,000 products whose codes both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/LojaPedidos.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/numbering/Sequencias.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

constexpr int kItens = 50;
constexpr int kRounds = 9;

const char* const kFill = R"(
    insert into cliente (acodcliente, anome, acodempresa, afone) values (12, 'JOSE DA SILVA', '1', '(85) 3333-4444');
    insert into veiculos_tipos (id, adescricao) values (1, 'PASSEIO');
    insert into veiculos (id, cliente_id, tipo_id, placa, modelo) values (1, 12, 1, 'ABC1234', 'GOL');
    insert into mecanicos (acodmecanico, anome, aapelido, acodempresa, inativo) values (7, 'PAULO MECANICO', 'PAULO', '1', 'F');
    insert into vendedores (acodvendedor, acodempresa, anome, atipo_vendedor, inativo) values (1, '1', 'JOAO', 'V', 'F');
    insert into situacoes (id, descricao) values ('01', 'AGUARDANDO PECAS');
    insert into formas_pgto (codigo, descricao) values ('00', 'A VISTA');
    insert into ultimos_numeros (acodempresa, ult_service_orcamento, ult_service_os) values ('1', 0, 30000);
    set generator pedidos_idgen to 30000;
    commit;
)";

QString Codigo(int item)
{
    return QStringLiteral("%1").arg(item * 37 % 2000, 6, 10, QLatin1Char('0'));
}

class TOrdemServico : public TCustomCadOrcamentosController {
public:
    QString GetTipoPedido() const override { return QStringLiteral("R"); }
    QString GetTitulo() const override { return QStringLiteral("ORDEM DE SERVIÇO"); }
    int GetNextNumero() override
    {
        return TSequencias(Database(), Transaction()).NextNumeroCompartilhado(QStringLiteral("ult_service_os"), 1);
    }
    void PedidoNewRecord(TDataSet& dataSet) override
    {
        TCustomCadOrcamentosController::PedidoNewRecord(dataSet);
        dataSet.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("R"));
        ModoOrcamento = false;
    }
};

// The order as the clerk leaves it before saving (not timed).
void Preencher(TOrdemServico& form)
{
    form.Novo();
    TDataSet& pedido = form.Pedido;
    pedido.FieldByName(QStringLiteral("CLIENTE_ID")).SetAsInteger(12);
    pedido.FieldByName(QStringLiteral("NOMECLIENTE")).SetAsString(QStringLiteral("JOSE DA SILVA"));
    pedido.FieldByName(QStringLiteral("VENDEDOR_ID")).SetAsInteger(1);
    pedido.FieldByName(QStringLiteral("MECANICO_ID")).SetAsInteger(7);
    pedido.FieldByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("01"));
    pedido.FieldByName(QStringLiteral("PLACA")).SetAsString(QStringLiteral("ABC1234"));
    pedido.FieldByName(QStringLiteral("ODOMETRO")).SetAsString(QStringLiteral("35120"));
    pedido.FieldByName(QStringLiteral("AFONE")).SetAsString(QStringLiteral("(85) 3333-4444"));
    form.AlterandoItens = true;
    for (int i = 1; i <= kItens; ++i) {
        TDataSet& items = form.Items;
        items.Append();
        items.FieldByName(QStringLiteral("ITEM_ID")).SetAsInteger(i);
        items.FieldByName(QStringLiteral("ACODEMPRESA")).SetAsString(QStringLiteral("1"));
        items.FieldByName(QStringLiteral("PRODUTO_ID")).SetAsString(Codigo(i));
        items.FieldByName(QStringLiteral("DESCR_SERVICO")).SetAsString(QStringLiteral("PRODUTO ") + Codigo(i));
        items.FieldByName(QStringLiteral("QTDE")).SetAsFloat(2);
        items.FieldByName(QStringLiteral("VALORUNIT")).SetAsFloat(10.5);
        items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(0);
        items.FieldByName(QStringLiteral("VR_DESCONTO")).SetAsFloat(0);
        items.FieldByName(QStringLiteral("ACRESCIMO_DESCONTO")).SetAsString(QStringLiteral("D"));
        items.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("E"));
        items.FieldByName(QStringLiteral("AUNIDADE")).SetAsString(QStringLiteral("UN"));
        items.FieldByName(QStringLiteral("TIPOPRODUTO")).SetAsString(QStringLiteral("1"));
        items.FieldByName(QStringLiteral("DATAINCLUSAO")).SetAsDateTime(QDateTime::currentDateTime());
        items.Post();
    }
    form.AlterandoItens = false;
    form.AtualizarTotais();
}

void Bare(TIBDatabase& database, TIBTransaction& transaction)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    // The checks before saving: the vehicle of the plate and the client.
    bench::BareStatement veiculo(database, transaction, "select count(*) from veiculos where placa = ?", &status);
    bench::BareStatement cliente(database, transaction, "select * from cliente where acodcliente = ?", &status);
    veiculo.Text(0, "ABC1234");
    cliente.Number(0, 12);
    for (bench::BareStatement* consulta : {&veiculo, &cliente}) {
        consulta->Open();
        while (consulta->Fetch()) {
        }
    }
    bench::BareStatement gerador(database, transaction, "select gen_id(pedidos_idgen, 1) from rdb$database", &status);
    bench::BareStatement contar(database, transaction, "select count(*) as total from ultimos_numeros", &status);
    bench::BareStatement subir(database, transaction,
                               "update ultimos_numeros set ult_service_os = coalesce(ult_service_os, 0) + ?", &status);
    bench::BareStatement ler(database, transaction,
                             "select first 1 coalesce(ult_service_os, 0) as numero from ultimos_numeros "
                             "order by char_length(trim(acodempresa)), acodempresa", &status);
    bench::BareStatement cabecalho(database, transaction,
        "insert into pedidos (id, numero, tipo, status, status_atend, acodempresa, dataemissao, data_entrega, cliente_id,"
        " nomecliente, vendedor_id, mecanico_id, situacao, placa, formapgto, acodnatope, tipo_frete, tiponota,"
        " tipo_combustivel, faturado, domicilio, estacao_id, ind_intermed, ind_pres, valorpedido, nvalorbruto, nvalordesc,"
        " nvalordescit, percentualdesconto, nvalor_ent, nvalorcredito, vr_frete, peso_liq, peso_bruto, volume)"
        " values (?, ?, 'R', 'A', 'A', '1', current_timestamp, current_date, 12, 'JOSE DA SILVA', 1, 7, '01', 'ABC1234',"
        " '00', '5102', '2', 'N', 'G', 'F', 'F', 1, '0', '1', ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0)", &status);
    bench::BareStatement situacao(database, transaction, "select * from situacoes where id = ?", &status);
    bench::BareStatement forma(database, transaction, "select * from formas_pgto where codigo = ?", &status);
    bench::BareStatement vendedor(database, transaction,
                                  "select * from vendedores where acodvendedor = ? and acodempresa = '1'", &status);
    bench::BareStatement mecanico(database, transaction,
                                  "select * from mecanicos where acodmecanico = ? and acodempresa = '1'", &status);
    bench::BareStatement historico(database, transaction,
        "insert into pedidos_hist (pedido_id, data_hora, observacoes, status, usuario_id) "
        "select id, current_timestamp, ?, coalesce(cast(? as char(1)), status), null from pedidos where id = ?", &status);
    bench::BareStatement bloquear(database, transaction, "update pedidos set bloqueado = 'T' where id = ?", &status);
    bench::BareStatement fila(database, transaction,
        "insert into tbl_itens_separacao (pedido_id, item_id, acodproduto, qtde, tipo, op_type, processado, status) "
        "values (?, ?, ?, ?, ?, ?, 'F', ?)", &status);
    bench::BareStatement item(database, transaction,
        "insert into itemspedido (pedido_id, item_id, produto_id, qtde, valorunit, desconto, acodempresa, descr_servico,"
        " vr_desconto, datainclusao, status, aunidade, acrescimo_desconto) "
        "values (?, ?, ?, 2, 10.5, 0, '1', ?, 0, current_timestamp, 'E', 'UN', 'D')", &status);

    gerador.Open();
    gerador.Fetch();
    const int id = static_cast<int>(gerador.OutNumber(0));
    while (gerador.Fetch()) {
    }
    contar.Open();
    while (contar.Fetch()) {
    }
    subir.Number(0, 1);
    subir.Execute();
    ler.Open();
    ler.Fetch();
    const int numero = static_cast<int>(ler.OutNumber(0));
    while (ler.Fetch()) {
    }
    cabecalho.Number(0, id);
    cabecalho.Number(1, numero);
    cabecalho.Number(2, kItens * 21.0);
    cabecalho.Number(3, kItens * 21.0);
    cabecalho.Execute();
    situacao.Text(0, "01");
    forma.Text(0, "00");
    vendedor.Number(0, 1);
    mecanico.Number(0, 7);
    for (bench::BareStatement* consulta : {&situacao, &forma, &vendedor, &mecanico}) {
        consulta->Open();
        while (consulta->Fetch()) {
        }
    }
    historico.Text(0, "LANÇAMENTO DE ORDEM DE SERVIÇO INICIADO\r\nSITUACAO: 001-AGUARDANDO PECAS\r\n"
                      "FORMA DE PGTO: 00-A VISTA\r\nRECEPCIONISTA: 001-JOAO\r\nTÉCNICO (VISTORIA): 007-PAULO MECANICO");
    historico.Text(1, "A");
    historico.Number(2, id);
    historico.Execute();
    bloquear.Number(0, id);
    bloquear.Execute();
    fila.Number(0, id);
    fila.Null(1);
    fila.Null(2);
    fila.Number(3, 0);
    fila.Text(4, "S");
    fila.Text(5, "N");
    fila.Text(6, "E");
    fila.Execute();
    for (int i = 1; i <= kItens; ++i) {
        const std::string codigo = Codigo(i).toStdString();
        item.Number(0, id);
        item.Number(1, i);
        item.Text(2, codigo);
        item.Text(3, "PRODUTO " + codigo);
        item.Execute();
        historico.Text(0, "INCL. ITEM " + codigo + ": 2 UN x 10,50 - 0,00 = 21,00");
        historico.Text(1, "A");
        historico.Number(2, id);
        historico.Execute();
        fila.Number(0, id);
        fila.Number(1, i);
        fila.Text(2, codigo);
        fila.Number(3, 2);
        fila.Text(4, "S");
        fila.Text(5, "I");
        fila.Text(6, "E");
        fila.Execute();
    }
    transaction.CommitRetaining();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pedidos.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(bench::kLojaPedidos), QString::fromUtf8(kFill)});

    // No separation slip after saving: the bench times the save.
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n[Separacao]\nImprimirRomaneioAoFinalizarOS=2\n");
    CreateGlobalConfig();

    TIBDatabase& database = *Connection().GetDatabase();
    TIBTransaction& transaction = *Connection().IBTransaction1;
    if (!transaction.InTransaction())
        transaction.StartTransaction();

    bench::Sides sides;
    try {
        TOrdemServico form;
        form.Abrir();
        for (int i = 0; i < kRounds; ++i) {
            Preencher(form);
            sides.ours.push_back(bench::TimeMs([&] {
                if (!form.Salvar()) {
                    std::fprintf(stderr, "order-form-save: the save was refused\n");
                    std::exit(1);
                }
            }));
            sides.bare.push_back(bench::TimeMs([&] { Bare(database, transaction); }));
        }
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "order-form-save: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "order-form-save: %s\n", e.what());
        return 1;
    }

    // Both sides wrote whole orders: every round a header, its items, journal and queue rows.
    const int pedidos = bench::Escalar(database, transaction, QStringLiteral("select count(*) from pedidos where id > 30000")).toInt();
    const int itens = bench::Escalar(database, transaction, QStringLiteral("select count(*) from itemspedido where pedido_id > 30000")).toInt();
    const int historico = bench::Escalar(database, transaction, QStringLiteral("select count(*) from pedidos_hist")).toInt();
    const int fila = bench::Escalar(database, transaction, QStringLiteral("select count(*) from tbl_itens_separacao")).toInt();
    FreeGlobalConfig();
    FreeGlobalConnection();
    const int esperados = 2 * kRounds;
    if (pedidos != esperados || itens != esperados * kItens || historico != esperados * (kItens + 1)
        || fila != esperados * (kItens + 1)) {
        std::fprintf(stderr, "order-form-save: %d orders, %d items, %d journal and %d queue rows written\n", pedidos,
                     itens, historico, fila);
        return 1;
    }

    std::printf("order-form-save: a new service order of %d goods among 30,000 orders and 150,000 items\n", kItens);
    bench::PrintSpread("order-form-save", sides);
    bench::PrintRatio("order-form-save", sides);
    return 0;
}
