// Saving a stored Marvesa service order of 50 items, each given a new discount, through the
// edition's controller (the save checks, the item and header writes, one MOV_ITENS_OS row per
// changed item, commit, the separation-slip check), against the bare client running the same
// statements in one transaction, each prepared once per round. The shop holds 30,000 orders of two
// companies with 150,000 items and 2,000 products whose codes both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/LojaPedidos.h"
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
    insert into cliente (acodcliente, anome, acodempresa, afone) values (12, 'JOSE DA SILVA', '1', '(85) 3333-4444');
    insert into veiculos_tipos (id, adescricao) values (1, 'PASSEIO');
    insert into veiculos (id, cliente_id, tipo_id, placa, modelo) values (1, 12, 1, 'ABC1234', 'GOL');
    insert into mecanicos (acodmecanico, anome, aapelido, acodempresa, inativo) values (7, 'PAULO MECANICO', 'PAULO', '1', 'F');
    insert into vendedores (acodvendedor, acodempresa, anome, atipo_vendedor, inativo) values (1, '1', 'JOAO', 'V', 'F');
    insert into situacoes (id, descricao) values ('01', 'AGUARDANDO PECAS');
    insert into formas_pgto (codigo, descricao) values ('00', 'A VISTA');
    insert into ultimos_numeros (acodempresa, ult_service_orcamento, ult_service_os) values ('1', 0, 30001);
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

void Bare(TIBDatabase& database, TIBTransaction& transaction, int rodada)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    // The checks before saving: the state as stored, the vehicle, the client, the technician.
    bench::BareStatement estado(database, transaction, "select status from pedidos where id = ?", &status);
    bench::BareStatement veiculo(database, transaction, "select count(*) from veiculos where placa = ?", &status);
    bench::BareStatement cliente(database, transaction, "select * from cliente where acodcliente = ?", &status);
    bench::BareStatement tecnico(database, transaction,
                                 "select * from mecanicos where acodmecanico = ? and inativo <> 'T' ", &status);
    bench::BareStatement item(database, transaction,
        "update itemspedido set desconto = ?, vr_desconto = ? where pedido_id = ? and item_id = ? and produto_id = ?"
        " and qtde = ? and valorunit = ? and desconto = ? and acodempresa = ? and vr_desconto = ? and status = ?"
        " and aunidade = ? and acrescimo_desconto = ?", &status);
    bench::BareStatement movimento(database, transaction,
        "insert into mov_itens_os (COD_OS, ACODPRODUTO, DALTERACAO, TIPO, NQTDE, NVALOR, USUARIO_ID) "
        "values (?, ?, current_timestamp, 'S', 0, ?, ?)", &status);
    bench::BareStatement cabecalho(database, transaction,
        "update pedidos set valorpedido = ?, nvalordescit = ?, percentualdesconto = ? where id = ? and status = 'A'"
        " and acodempresa = '1' and tipo = 'R' and valorpedido = ? and nvalordescit = ?", &status);
    bench::BareStatement romaneio(database, transaction,
        "select i.datainclusao, p.dh_ult_imp_rom from pedidos p inner join itemspedido i on (p.id = i.pedido_id) "
        "where p.id = ?", &status);
    bench::BareStatement leitura(database, transaction,
        "select id, valorpedido, nvalordescit from pedidos where id = ?", &status);

    const auto ler = [](bench::BareStatement& consulta) {
        consulta.Open();
        while (consulta.Fetch()) {
        }
    };
    estado.Number(0, kNumero);
    veiculo.Text(0, "ABC1234");
    cliente.Number(0, 12);
    tecnico.Number(0, 7);
    for (bench::BareStatement* consulta : {&estado, &veiculo, &cliente, &tecnico})
        ler(*consulta);
    leitura.Number(0, kNumero);
    leitura.Open();
    leitura.Fetch();
    const double valorAntes = leitura.OutNumber(1);
    const double descontoAntes = leitura.OutNumber(2);
    while (leitura.Fetch()) {
    }
    double descontos = 0;
    for (int i = 1; i <= kItens; ++i) {
        const std::string codigo = QStringLiteral("%1").arg(i * 37 % 2000, 6, 10, QLatin1Char('0')).toStdString();
        const double anterior = rodada == 0 ? 0 : Desconto(rodada - 1, i);
        const double desconto = Desconto(rodada, i);
        descontos += 21.0 * desconto / 100.0;
        item.Number(0, desconto);
        item.Number(1, 21.0 * desconto / 100.0);
        item.Number(2, kNumero);
        item.Number(3, i);
        item.Text(4, codigo);
        item.Number(5, 2);
        item.Number(6, 10.5);
        item.Number(7, anterior);
        item.Text(8, "1");
        item.Number(9, 21.0 * anterior / 100.0);
        item.Text(10, "E");
        item.Text(11, "UN");
        item.Text(12, "D");
        item.Execute();
        movimento.Number(0, kNumero);
        movimento.Text(1, codigo);
        movimento.Number(2, 10.5);
        movimento.Number(3, 1);
        movimento.Execute();
    }
    cabecalho.Number(0, kItens * 21.0 - descontos);
    cabecalho.Number(1, descontos);
    cabecalho.Number(2, 0);
    cabecalho.Number(3, kNumero);
    cabecalho.Number(4, valorAntes);
    cabecalho.Number(5, descontoAntes);
    cabecalho.Execute();
    transaction.CommitRetaining();
    romaneio.Number(0, kNumero);
    ler(romaneio);
}

QString Scalar(TIBDatabase& database, TIBTransaction& transaction, const QString& sql)
{
    TIBSQL query(&database, &transaction);
    query.SetSQL(sql);
    query.ExecQuery();
    const QString value = query.Fields()[0].AsTrimString();
    query.Close();
    return value;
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
            sides.bare.push_back(bench::TimeMs([&] { Bare(database, transaction, rodada); }));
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
    const int movimentos = Scalar(database, transaction, QStringLiteral("select count(*) from mov_itens_os where cod_os = 30001")).toInt();
    const double ultimo = Scalar(database, transaction,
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
