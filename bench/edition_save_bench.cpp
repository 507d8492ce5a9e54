// Saving a stored Marvesa service order of 50 items, each given a new discount, through the
// edition's controller (the save checks, the item and header writes, one MOV_ITENS_OS row per
// changed item, commit, the separation-slip check, the form emptied), against the least work on the
// bare client that stores the same: the vehicle and the technician checked, the header's totals and
// every item's discount written where the rows still hold what the clerk read (an open order, not
// invoiced, its change counter and the changed values), a log row per item, commit, with
// statements written for the bench and prepared once. Both sides save the same change from the
// same stored order: after ours the order is put back, untimed. Each side's answer (the header,
// the items, the journal lines and the log rows its save wrote) is folded into its checksum. The
// shop holds 30,000 orders of two companies with 150,000 items and 2,000 products whose codes both
// companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/Conferencia.h"
#include "bench/LojaPedidos.h"
#include "bench/OrdemServicoLoja.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "orders/edicoes/CadOrcamentosMarvesa.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "platform/ui/ScriptedModalSeam.h"

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kItens = 50;
constexpr int kRounds = 25;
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

// The discount an item holds before the round's save: the fill's none, then the last round's.
double Anterior(int rodada, int item)
{
    return rodada == 0 ? 0 : Desconto(rodada - 1, item);
}

// The value of a discount on an item of the fill: every item is 2 x 10,50 = 21,00.
double ValorDesconto(double desconto)
{
    return 21.0 * desconto / 100.0;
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
        form.Items.FieldByName(QStringLiteral("VR_DESCONTO")).SetAsFloat(ValorDesconto(desconto));
        form.Items.Post();
    }
    form.AlterandoItens = false;
    form.AtualizarTotais();
}

// What the clerk's screen holds of the stored order when the bare side saves (read untimed, as
// ours loads its form untimed): the header's totals and counter, and each item's product and price.
struct TLido {
    double Valor = 0;
    double DescontoItens = 0;
    double Modify = 0;
    struct TItem {
        int Id = 0;
        std::string Produto;
        double ValorUnit = 0;
    };
    std::vector<TItem> Itens;
};

// The bare save, its statements written for the bench from the schema and prepared once.
class TGravacaoBare {
public:
    TGravacaoBare(TIBDatabase& database, TIBTransaction& transaction, Firebird::ThrowStatusWrapper* status)
        : transaction_(transaction),
          veiculo_(database, transaction, "select first 1 1 from veiculos where placa = ?", status),
          tecnico_(database, transaction,
                   "select first 1 1 from mecanicos where acodmecanico = ? and acodempresa = ? and inativo <> 'T'",
                   status),
          cabecalho_(database, transaction,
                     "update pedidos set valorpedido = ?, nvalordescit = ? where id = ? and status = 'A'"
                     " and faturado = 'F' and modify = ? and valorpedido = ? and nvalordescit = ?",
                     status),
          item_(database, transaction,
                "update itemspedido set desconto = ?, vr_desconto = ? where pedido_id = ? and item_id = ?"
                " and desconto = ? and vr_desconto = ?",
                status),
          movimento_(database, transaction,
                     "insert into mov_itens_os (cod_os, acodproduto, dalteracao, tipo, nqtde, nvalor, usuario_id)"
                     " values (?, ?, ?, 'S', 0, ?, ?)",
                     status)
    {
    }

    void Salvar(int rodada, const TLido& lido)
    {
        bool cadastrado = false;
        veiculo_.Text(0, "ABC1234");
        for (veiculo_.Open(); veiculo_.Fetch();)
            cadastrado = true;
        if (!cadastrado)
            Falhar("the vehicle unregistered");
        bool ativo = false;
        tecnico_.Number(0, 7);
        tecnico_.Text(1, "1");
        for (tecnico_.Open(); tecnico_.Fetch();)
            ativo = true;
        if (!ativo)
            Falhar("the technician inactive");

        double descontos = 0;
        for (const TLido::TItem& item : lido.Itens)
            descontos += ValorDesconto(Desconto(rodada, item.Id));
        cabecalho_.Number(0, lido.Itens.size() * 21.0 - descontos);
        cabecalho_.Number(1, descontos);
        cabecalho_.Number(2, kNumero);
        cabecalho_.Number(3, lido.Modify);
        cabecalho_.Number(4, lido.Valor);
        cabecalho_.Number(5, lido.DescontoItens);
        if (cabecalho_.Execute() != 1)
            Falhar("the header changed since it was read");

        const ISC_TIMESTAMP agora = Agora();
        for (const TLido::TItem& item : lido.Itens) {
            const double desconto = Desconto(rodada, item.Id), anterior = Anterior(rodada, item.Id);
            item_.Number(0, desconto);
            item_.Number(1, ValorDesconto(desconto));
            item_.Number(2, kNumero);
            item_.Number(3, item.Id);
            item_.Number(4, anterior);
            item_.Number(5, ValorDesconto(anterior));
            if (item_.Execute() != 1)
                Falhar("an item changed since it was read");
            movimento_.Number(0, kNumero);
            movimento_.Text(1, item.Produto);
            movimento_.Stamp(2, agora);
            movimento_.Number(3, item.ValorUnit);
            movimento_.Null(4);  // no clerk logged in
            movimento_.Execute();
        }
        transaction_.CommitRetaining();
    }

private:
    static ISC_TIMESTAMP Agora()
    {
        const QDateTime agora = QDateTime::currentDateTime();
        const QDate dia = agora.date();
        const QTime hora = agora.time();
        Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
        ISC_TIMESTAMP stamp;
        stamp.timestamp_date = util->encodeDate(static_cast<unsigned>(dia.year()), static_cast<unsigned>(dia.month()),
                                                static_cast<unsigned>(dia.day()));
        stamp.timestamp_time =
            util->encodeTime(static_cast<unsigned>(hora.hour()), static_cast<unsigned>(hora.minute()),
                             static_cast<unsigned>(hora.second()), static_cast<unsigned>(hora.msec() * 10));
        return stamp;
    }
    [[noreturn]] static void Falhar(const char* motivo)
    {
        std::fprintf(stderr, "edition-save: the bare save found %s\n", motivo);
        std::exit(1);
    }

    TIBTransaction& transaction_;
    bench::BareStatement veiculo_, tecnico_, cabecalho_, item_, movimento_;
};

TLido Ler(TIBDatabase& database, TIBTransaction& transaction)
{
    TLido lido;
    TIBSQL cabecalho(&database, &transaction);
    cabecalho.SetSQL(
        QStringLiteral("select valorpedido, nvalordescit, modify from pedidos where id = %1").arg(kNumero));
    cabecalho.ExecQuery();
    lido.Valor = cabecalho.Fields()[0].AsDouble();
    lido.DescontoItens = cabecalho.Fields()[1].AsDouble();
    lido.Modify = cabecalho.Fields()[2].AsDouble();
    cabecalho.Close();
    TIBSQL itens(&database, &transaction);
    itens.SetSQL(
        QStringLiteral("select item_id, produto_id, valorunit from itemspedido where pedido_id = %1 order by item_id")
            .arg(kNumero));
    for (itens.ExecQuery(); !itens.Eof(); itens.Next())
        lido.Itens.push_back({itens.Fields()[0].AsInteger(), itens.Fields()[1].AsTrimString().toStdString(),
                              itens.Fields()[2].AsDouble()});
    itens.Close();
    return lido;
}

// Runs `sql` and commits retaining (the untimed steps between the sides).
void Executar(TIBDatabase& database, TIBTransaction& transaction, const QString& sql)
{
    TIBSQL comando(&database, &transaction);
    comando.SetSQL(sql);
    comando.ExecQuery();
    transaction.CommitRetaining();
}

// The last journal line of the order: a save's own lines come after it.
int UltimaLinhaDoHistorico(TIBDatabase& database, TIBTransaction& transaction)
{
    return bench::Escalar(database, transaction,
                          QStringLiteral("select coalesce(max(row_id), 0) from pedidos_hist where pedido_id = %1")
                              .arg(kNumero))
        .toInt();
}

// What a save left: the header, every item, the journal lines after `linha` and the log rows
// (without their moment: the two sides save at different times).
void SomarGravacao(bench::Soma& soma, TIBDatabase& database, TIBTransaction& transaction, int linha)
{
    const QString consultas[] = {
        QStringLiteral("select status, modify, valorpedido, nvalorbruto, nvalordesc, nvalordescit, percentualdesconto,"
                       " formapgto from pedidos where id = %1"),
        QStringLiteral("select item_id, produto_id, qtde, valorunit, desconto, vr_desconto, status from itemspedido"
                       " where pedido_id = %1 order by item_id"),
        QStringLiteral("select observacoes, status from pedidos_hist where pedido_id = %1 and row_id > %2"
                       " order by row_id"),
        QStringLiteral("select acodproduto, tipo, nqtde, nvalor, usuario_id from mov_itens_os where cod_os = %1"
                       " order by acodproduto")};
    for (const QString& sql : consultas) {
        TIBSQL consulta(&database, &transaction);
        consulta.SetSQL(sql.contains(QLatin1String("%2")) ? sql.arg(kNumero).arg(linha) : sql.arg(kNumero));
        for (consulta.ExecQuery(); !consulta.Eof(); consulta.Next())
            for (int i = 0; i < consulta.Fields().Count(); ++i)
                soma.Texto(consulta.Fields()[i].AsTrimString());
        consulta.Close();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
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

    // The clerk confirms every save.
    TModalSeamScope seam;
    bench::Sides sides;
    bench::Soma nossa, pura;
    const QString semMovimentos = QStringLiteral("delete from mov_itens_os where cod_os = %1").arg(kNumero);
    try {
        Firebird::ThrowStatusWrapper status(Firebird::fb_get_master_interface()->getStatus());
        TGravacaoBare bare(database, transaction, &status);
        for (int rodada = 0; rodada < kRounds; ++rodada) {
            auto form = std::make_unique<TCadOSMarvesaController>();
            form->Abrir();
            Preencher(*form, rodada);
            seam->ReplyMessage(QMessageBox::Yes);
            const TLido lido = Ler(database, transaction);
            Executar(database, transaction, semMovimentos);
            int linha = UltimaLinhaDoHistorico(database, transaction);
            sides.ours.push_back(bench::TimeMs([&] {
                if (!form->Salvar()) {
                    std::fprintf(stderr, "edition-save: the save was refused\n");
                    std::exit(1);
                }
            }));
            SomarGravacao(nossa, database, transaction, linha);

            // The order as it was before ours saved, for the bare side to save the same change.
            TIBSQL item(&database, &transaction);
            item.SetSQL(QStringLiteral("update itemspedido set desconto = :desconto, vr_desconto = :valor"
                                       " where pedido_id = %1 and item_id = :item").arg(kNumero));
            for (const TLido::TItem& i : lido.Itens) {
                item.ParamByName(QStringLiteral("desconto")).SetAsDouble(Anterior(rodada, i.Id));
                item.ParamByName(QStringLiteral("valor")).SetAsDouble(ValorDesconto(Anterior(rodada, i.Id)));
                item.ParamByName(QStringLiteral("item")).SetAsInteger(i.Id);
                item.ExecQuery();
            }
            TIBSQL cabecalho(&database, &transaction);
            cabecalho.SetSQL(QStringLiteral("update pedidos set valorpedido = :valor, nvalordescit = :descontos,"
                                            " modify = :modify where id = %1").arg(kNumero));
            cabecalho.ParamByName(QStringLiteral("valor")).SetAsDouble(lido.Valor);
            cabecalho.ParamByName(QStringLiteral("descontos")).SetAsDouble(lido.DescontoItens);
            cabecalho.ParamByName(QStringLiteral("modify")).SetAsDouble(lido.Modify);
            cabecalho.ExecQuery();
            Executar(database, transaction, semMovimentos);
            linha = UltimaLinhaDoHistorico(database, transaction);

            sides.bare.push_back(bench::TimeMs([&] { bare.Salvar(rodada, lido); }));
            SomarGravacao(pura, database, transaction, linha);
        }
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "edition-save: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "edition-save: %s\n", e.what());
        return 1;
    }
    FreeGlobalConfig();
    FreeGlobalConnection();

    std::printf("edition-save: a service order of %d changed items among 30,000 orders and 150,000 items\n", kItens);
    bench::PrintSpread("edition-save", sides);
    const bool iguais = bench::ConferirSomas("edition-save", nossa.Valor(), pura.Valor());
    bench::PrintRatio("edition-save", sides);
    return iguais ? 0 : 1;
}
