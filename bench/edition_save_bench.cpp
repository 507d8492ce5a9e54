// Saving a stored Marvesa service order of 50 items, each given a new discount, through the
// edition's controller (the save checks, the item and header writes, one MOV_ITENS_OS row per
// changed item, commit, the separation-slip check), against the bare client running the same
// statements in one transaction, each prepared once per round. The shop holds 30,000 orders of two
// companies with 150,000 items and 2,000 products whose codes both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/LojaPedidos.h"
#include "bench/OrdemServicoLoja.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "orders/edicoes/CadOrcamentosMarvesa.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ScriptedModalSeam.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kItens = 50;
constexpr int kRounds = 9;
constexpr int kNumero = 30001;

// The stored order the bench saves, with the client, vehicle and counters of the order-save shop.
const char* const kFill = R"(
    SET TERM ^ ;
    execute block as
    declare j integer = 1;
    declare c varchar(14);
    begin
      insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, cliente_id, nomecliente, vendedor_id,
                           mecanico_id, situacao, placa, odometro, formapgto, valorpedido, nvalorbruto, tiponota,
                           acodnatope, faturado, domicilio, nvalorcredito, estacao_id, ind_pres, ind_intermed)
        values (30001, 30001, 'R', 'A', '1', timestamp '2026-12-10 08:00:00', 12, 'JOSE DA SILVA', 1, 7, '01',
                'ABC1234', '35120', '00', 1050, 1050, 'N', '5102', 'F', 'F', 0, 1, '1', '0');
      while (j <= 50) do
      begin
        c = lpad(cast(mod(j * 37, 2000) as varchar(6)), 6, '0');
        insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, descr_servico, qtde, valorunit,
                                 desconto, vr_desconto, status, aunidade, acrescimo_desconto, datainclusao)
          values (30001, :j, '1', :c, 'PRODUTO ' || :c, 2, 10.5, 0, 0, 'E', 'UN', 'D', timestamp '2026-12-10 08:01:00');
        j = j + 1;
      end
    end^
    SET TERM ; ^
    update ultimos_numeros set ult_service_os = 30001;
    set generator pedidos_idgen to 30001;
    commit;
)";

// The discount of every item in a round: always another value than the round before.
double Desconto(int rodada, int item)
{
    return 1 + (rodada * 2 + item) % 9;
}

// The order loaded and every item given its new discount, as the clerk leaves it (not timed).
void Preencher(TCadOSMarvesaController& form, int rodada)
{
    if (!form.CarregarPedido(kNumero)) {
        std::fprintf(stderr, "edition-save: order %d not found\n", kNumero);
        std::exit(1);
    }
    form.AlterandoItens = true;
    int item = 0;
    for (form.Items.First(); !form.Items.Eof(); form.Items.Next()) {
        form.Items.Edit();
        const double desconto = Desconto(rodada, ++item);
        form.Items.FieldByName(QStringLiteral("DESCONTO")).SetAsFloat(desconto);
        form.Items.FieldByName(QStringLiteral("VR_DESCONTO")).SetAsFloat(21.0 * desconto / 100.0);
        form.Items.Post();
    }
    form.AlterandoItens = false;
    form.AtualizarTotais();
}

// What the bare side binds as the stored values of an item that the fill left at their defaults.
struct TPadroesItem {
    double QuantAtend = 0;
    double PercIpi = 0;
    double QtdeAtend = 0;
    std::string ServicoTerc;
    std::string PecaOriginal;
};

void Ler(bench::BareStatement& consulta)
{
    consulta.Open();
    while (consulta.Fetch()) {
    }
}

// The statements the save runs, in its order: the checks, the reads of the stored order behind
// the header's post, the header and item writes with every column as read in the where, one log
// row an item, commit, the separation-slip check and the emptied form's queries.
// The header as the form read it before the save.
struct TCabecalhoLido {
    double Valor = 0;
    double DescontoItens = 0;
    double Modify = 0;
};

TCabecalhoLido LerCabecalho(TIBDatabase& database, TIBTransaction& transaction)
{
    TIBSQL lido(&database, &transaction);
    lido.SetSQL(QStringLiteral("select valorpedido, nvalordescit, modify from pedidos where id = 30001"));
    lido.ExecQuery();
    return {lido.Fields()[0].AsDouble(), lido.Fields()[1].AsDouble(), lido.Fields()[2].AsDouble()};
}

void Bare(TIBDatabase& database, TIBTransaction& transaction, int rodada, const TPadroesItem& padroes,
          const TCabecalhoLido& cabecalhoLido)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IUtil* util = master->getUtilInterface();
    ISC_TIMESTAMP inclusao;
    inclusao.timestamp_date = util->encodeDate(2026, 12, 10);
    inclusao.timestamp_time = util->encodeTime(8, 1, 0, 0);

    bench::BareStatement estado(database, transaction, "select status from pedidos where id = ?", &status);
    bench::BareStatement conta(database, transaction, "select * from contas where (id = ?) order by nome", &status);
    bench::BareStatement veiculo(database, transaction, "select count(*) from veiculos where placa = ?", &status);
    bench::BareStatement gravado(database, transaction,
        "select p.cliente_id, p.nomecliente, p.placa, p.dataemissao from pedidos p where p.id = ?", &status);
    bench::BareStatement cliente(database, transaction,
        "select * from cliente c where (c.acodempresa = ?) and (c.acodcliente = ?)", &status);
    bench::BareStatement parametros(database, transaction,
        "select * from tabparam order by char_length(trim(acodempresa)), acodempresa", &status);
    bench::BareStatement tecnico(database, transaction,
                                 "select * from mecanicos where acodmecanico = ? and inativo <> 'T' ", &status);
    bench::BareStatement itensGravados(database, transaction,
        "select ip.*, p.acodbarras from itemspedido ip inner join produtos p on (ip.produto_id = p.acodproduto and "
        "p.acodempresa = ip.acodempresa) where (ip.pedido_id = ?) order by ip.item_id", &status);
    bench::BareStatement historicoItens(database, transaction, "select * from items_pedido_hist where (pedido_id = ?)", &status);
    bench::BareStatement cheques(database, transaction, "select * from pedidos_cheques where (pedido_id = ?)", &status);
    bench::BareStatement pagamentos(database, transaction, "select * from pedidos_pgtos where (pedido_id = ?)", &status);
    bench::BareStatement pedido(database, transaction, "select * from pedidos where (id = ?)", &status);
    bench::BareStatement cabecalho(database, transaction,
        "update pedidos set valorpedido = ?, nvalordescit = ? where id = ? and tipo = 'R' and status = 'A'"
        " and acodempresa = '1' and valorpedido = ? and nvalordescit = ? and ind_pres = '1' and ind_intermed = '0'"
        " and modify = ?", &status);
    bench::BareStatement item(database, transaction,
        "update itemspedido set desconto = ?, vr_desconto = ? where pedido_id = ? and item_id = ? and produto_id = ?"
        " and qtde = ? and valorunit = ? and desconto = ? and acodempresa = ? and quant_atend = ? and npercipi = ?"
        " and mecanico_id is null and descricao is null and qtde_atend = ? and acodincidencia is null"
        " and servico_terc = ? and lpeca_original = ? and vr_desconto = ? and datainclusao = ? and status = ?"
        " and aunidade = ? and acrescimo_desconto = ? and descr_servico = ? and motivo_cancelamento is null"
        " and conferencia_id_ent_wms is null", &status);
    bench::BareStatement movimento(database, transaction,
        "insert into mov_itens_os (COD_OS, ACODPRODUTO, DALTERACAO, TIPO, NQTDE, NVALOR, USUARIO_ID) "
        "values (?, ?, ?, ?, ?, ?, ?)", &status);
    bench::BareStatement romaneio(database, transaction,
        "select i.datainclusao, p.dh_ult_imp_rom from pedidos p inner join itemspedido i on (p.id = i.pedido_id) "
        "where p.id = ?", &status);
    bench::BareStatement vazio(database, transaction,
        "select first 1 p.id pedido_id, p.*, c.afone, case p.status when 'A' then 'Pendente' when 'P' then 'Aprovado' "
        "when 'C' then 'Cancelado' when 'B' then 'Faturado' when 'X' then 'Bx. no Caixa' when 'Y' then 'Ag. Pgto Serviços' "
        "end desc_status, s.descricao desc_situacao, v.anome nome_vend from pedidos p left join situacoes s on "
        "(p.situacao = s.id) left join vendedores v on (p.vendedor_id = v.acodvendedor) left join cliente c on "
        "(p.cliente_id = c.acodcliente) where (p.numero = ?) and (p.tipo = 'R') order by p.id desc", &status);
    bench::BareStatement itensVazio(database, transaction,
        "select i.*, cast(i.descr_servico as varchar(4000)) descr_servico, m.aapelido, p.areferencia, p.tipoproduto, "
        "p.class_fiscal cod_ncm, sc.id sc_id from itemspedido i left join mecanicos m on (i.mecanico_id = m.acodmecanico "
        "and m.acodempresa = ?) left join produtos p on (i.produto_id = p.acodproduto and p.acodempresa = ?) left join "
        "solicitacoes_compras sc on (sc.pedido_id = i.pedido_id and i.produto_id = sc.codigo_produto) "
        "where i.pedido_id = ? order by i.item_id", &status);
    bench::BareStatement checkList(database, transaction, "select cl.* from check_list cl where cl.pedido_id = ?", &status);

    estado.Number(0, kNumero);
    conta.Number(0, 12);
    veiculo.Text(0, "ABC1234");
    gravado.Number(0, kNumero);
    cliente.Text(0, "1");
    cliente.Number(1, 12);
    tecnico.Number(0, 7);
    for (bench::BareStatement* consulta : {&estado, &conta, &veiculo, &gravado, &cliente, &parametros, &tecnico})
        Ler(*consulta);
    // The header's post reads the stored order three times.
    for (int vez = 0; vez < 3; ++vez) {
        for (bench::BareStatement* consulta : {&itensGravados, &historicoItens, &cheques, &pagamentos}) {
            consulta->Number(0, kNumero);
            Ler(*consulta);
        }
    }
    pedido.Number(0, kNumero);
    Ler(pedido);
    double descontos = 0;
    for (int i = 1; i <= kItens; ++i)
        descontos += 21.0 * Desconto(rodada, i) / 100.0;
    cabecalho.Number(0, kItens * 21.0 - descontos);
    cabecalho.Number(1, descontos);
    cabecalho.Number(2, kNumero);
    cabecalho.Number(3, cabecalhoLido.Valor);
    cabecalho.Number(4, cabecalhoLido.DescontoItens);
    cabecalho.Number(5, cabecalhoLido.Modify);
    // Each write finds its row as the save's does, or the comparison is void.
    if (cabecalho.Execute() != 1) {
        std::fprintf(stderr, "edition-save: the bare header update found no row\n");
        std::exit(1);
    }
    for (int i = 1; i <= kItens; ++i) {
        const std::string codigo = QStringLiteral("%1").arg(i * 37 % 2000, 6, 10, QLatin1Char('0')).toStdString();
        const double anterior = Desconto(rodada - 1, i);
        const double desconto = Desconto(rodada, i);
        item.Number(0, desconto);
        item.Number(1, 21.0 * desconto / 100.0);
        item.Number(2, kNumero);
        item.Number(3, i);
        item.Text(4, codigo);
        item.Number(5, 2);
        item.Number(6, 10.5);
        item.Number(7, anterior);
        item.Text(8, "1");
        item.Number(9, padroes.QuantAtend);
        item.Number(10, padroes.PercIpi);
        item.Number(11, padroes.QtdeAtend);
        item.Text(12, padroes.ServicoTerc);
        item.Text(13, padroes.PecaOriginal);
        item.Number(14, 21.0 * anterior / 100.0);
        item.Stamp(15, inclusao);
        item.Text(16, "E");
        item.Text(17, "UN");
        item.Text(18, "D");
        item.Text(19, "PRODUTO " + codigo);
        if (item.Execute() != 1) {
            std::fprintf(stderr, "edition-save: the bare update of item %d found no row\n", i);
            std::exit(1);
        }
        movimento.Number(0, kNumero);
        movimento.Text(1, codigo);
        movimento.Stamp(2, inclusao);
        movimento.Text(3, "S");
        movimento.Number(4, 0);
        movimento.Number(5, 10.5);
        movimento.Number(6, 1);
        movimento.Execute();
    }
    transaction.CommitRetaining();
    romaneio.Number(0, kNumero);
    Ler(romaneio);
    vazio.Null(0);
    itensVazio.Text(0, "1");
    itensVazio.Text(1, "1");
    itensVazio.Null(2);
    checkList.Null(0);
    for (bench::BareStatement* consulta : {&vazio, &itensVazio, &checkList})
        Ler(*consulta);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pedidos.fdb"));
    bench::CriarBancoDoEsquema(
        path, {QString::fromUtf8(bench::kLojaPedidos), QString::fromUtf8(bench::os::kFill), QString::fromUtf8(kFill)});

    // No separation slip after saving: the bench times the save.
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n[Separacao]\nImprimirRomaneioAoFinalizarOS=2\n");
    CreateGlobalConfig();

    TIBDatabase& database = *Connection().GetDatabase();
    TIBTransaction& transaction = *Connection().IBTransaction1;
    if (!transaction.InTransaction())
        transaction.StartTransaction();

    // The item columns the fill left at their defaults, as the save's where clause reads them.
    TPadroesItem padroes;
    {
        TIBSQL lidos(&database, &transaction);
        lidos.SetSQL(QStringLiteral("select quant_atend, npercipi, qtde_atend, servico_terc, lpeca_original "
                                    "from itemspedido where pedido_id = 30001 and item_id = 1"));
        lidos.ExecQuery();
        padroes.QuantAtend = lidos.Fields()[0].AsDouble();
        padroes.PercIpi = lidos.Fields()[1].AsDouble();
        padroes.QtdeAtend = lidos.Fields()[2].AsDouble();
        padroes.ServicoTerc = lidos.Fields()[3].AsString().toStdString();
        padroes.PecaOriginal = lidos.Fields()[4].AsString().toStdString();
    }

    // The clerk confirms every save.
    TModalSeamScope seam;
    bench::Sides sides;
    int rodada = 0;
    try {
        for (int i = 0; i < kRounds; ++i) {
            auto form = std::make_unique<TCadOSMarvesaController>();
            form->Abrir();
            Preencher(*form, rodada);
            seam->ReplyMessage(QMessageBox::Yes);
            sides.ours.push_back(bench::TimeMs([&] {
                if (!form->Salvar()) {
                    std::fprintf(stderr, "edition-save: the save was refused\n");
                    std::exit(1);
                }
            }));
            ++rodada;
            const TCabecalhoLido lido = LerCabecalho(database, transaction);
            sides.bare.push_back(bench::TimeMs([&] { Bare(database, transaction, rodada, padroes, lido); }));
            ++rodada;
        }
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "edition-save: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "edition-save: %s\n", e.what());
        return 1;
    }

    // Both sides changed every item in every round and logged each change.
    const int movimentos = bench::Escalar(database, transaction, QStringLiteral("select count(*) from mov_itens_os where cod_os = 30001")).toInt();
    const double ultimo = bench::Escalar(database, transaction,
                                 QStringLiteral("select desconto from itemspedido where pedido_id = 30001 and item_id = 1")).toDouble();
    FreeGlobalConfig();
    FreeGlobalConnection();
    if (movimentos != 2 * kRounds * kItens || ultimo != Desconto(rodada - 1, 1)) {
        std::fprintf(stderr, "edition-save: %d log rows written, last discount %g\n", movimentos, ultimo);
        return 1;
    }

    std::printf("edition-save: a service order of %d changed items among 30,000 orders and 150,000 items\n", kItens);
    bench::PrintSpread("edition-save", sides);
    bench::PrintRatio("edition-save", sides);
    return 0;
}
