// The service-order list at a shop's size: 30,000 orders of two companies over ten months (quotes
// and service orders, every state, a few without salesperson), 90,000 items, 5,000 vehicles. A clerk
// who sees every state searches one month by emission date (about 1,000 service orders of company 1):
// from "Pesquisar" until the grid has painted its first page, against the bare client opening a
// statement of its own (prepared once on both sides), fetching the same first page and painting it
// in a plain QTableView over a QStandardItemModel.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/Conferencia.h"
#include "bench/BareStatement.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "orders/listas/fmListaOS.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/users/dmUsuarios.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFont>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Builds a temporary Firebird database, opens the order list form on it and times its search
// against a hand-written query and grid. main sets up the global connection, configuration,
// companies and user, then gives Alternate one callable for each side. Both sides fold the values
// of their first page into a Soma: the bare grid while it fills its cells, the form when its data
// set is read back after its turn. Timings are printed only when the month fills a page and both
// sums agree.
constexpr int kRounds = 25;
// Rows in a page. It bounds the bare fetch loop and the rows of ours that are summed, and a month
// with fewer orders fails the run.
constexpr int kPagina = 30;

// SET TERM changes the terminator so that the semicolons inside the block do not end it. The
// searched month holds exactly 1,000 rows: the day offset mod(i * 7, 300) must lie in 0 to 29 and
// has the parity and the remainder by 3 of i, so odd (company 1) and not a multiple of 3 (type R)
// leaves ten offsets, each met 100 times in 30,000 orders. Order 43, for example, gives 301 mod
// 300 = 1, thus November 29.
const char* const kFill = R"(
    insert into CADEMP (ACODEMP, ARAZAOSOCIAL) values (1, 'OFICINA UM LTDA');
    insert into CADEMP (ACODEMP, ARAZAOSOCIAL) values (2, 'OFICINA DOIS LTDA');
    insert into TABPARAM (ACODEMPRESA, COD_CLIENTE, USARSENHAPARAVENDEDOR) values ('1', 0, 'F');
    insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO, LSUPERVISOR) values (1, 'SUPERVISOR', '1', 'U', 'T');
    insert into TABPERM values (1, 'S_PESQ_DATA', 'T', 'T', 'T', 'T', 'T', 'T');
    insert into TABPERM values (1, 'P_VER_TODOS_F11', 'T', 'T', 'T', 'T', 'T', 'T');
    commit;
    SET TERM ^ ;
    execute block as
    declare i integer = 1;
    declare j integer;
    declare e varchar(2);
    begin
      while (i <= 10) do
      begin
        insert into vendedores (acodvendedor, acodempresa, anome, aapelido) values (:i, '1', 'VENDEDOR ' || :i, 'VEND' || :i);
        i = i + 1;
      end
      i = 1;
      while (i <= 20) do
      begin
        insert into veiculos_tipos (id, adescricao) values (:i, 'TIPO ' || :i);
        i = i + 1;
      end
      i = 0;
      while (i < 5000) do
      begin
        insert into veiculos (id, placa, tipo_id, descr_veiculo)
          values (:i + 1, 'ABC' || lpad(cast(:i as varchar(4)), 4, '0'), mod(:i, 20) + 1, 'VEICULO ' || :i);
        i = i + 1;
      end
      i = 1;
      while (i <= 30000) do
      begin
        e = iif(mod(i, 2) = 0, '2', '1');
        insert into pedidos (id, numero, tipo, status, acodempresa, dataemissao, nomecliente, valorpedido,
                             vendedor_id, placa)
          values (:i, :i, iif(mod(:i, 3) = 0, 'X', 'R'),
                  decode(mod(:i, 7), 0, 'P', 1, 'C', 2, 'B', 'A'), :e,
                  dateadd(-mod(:i * 7, 300) day to timestamp '2026-11-30 10:00:00'),
                  'CLIENTE ' || :i, 100 + mod(:i, 50), iif(mod(:i, 50) = 0, null, mod(:i, 10) + 1),
                  'ABC' || lpad(cast(mod(:i, 5000) as varchar(4)), 4, '0'));
        j = 1;
        while (j <= 3) do
        begin
          insert into itemspedido (pedido_id, item_id, acodempresa, produto_id, qtde, valorunit, desconto, status,
                                   conferencia_id_ent_wms)
            values (:i, :j, :e, lpad(cast(mod(:i + :j, 500) as varchar(6)), 6, '0'), 1, 10, 0,
                    iif(mod(:i, 40) = 0 and :j = 1, 'F', 'E'), iif(mod(:i, 40) = 0 and :j = 1, 'c-' || :i, null));
          j = j + 1;
        end
        i = i + 1;
      end
    end^
    SET TERM ; ^
    commit;
)";

// The bare side's statement, written for the bench: what the grid shows of each order (the vehicle
// by its plate, the salesperson by the order's company), the id it opens, and the count of goods
// awaiting the warehouse's entry check that makes a row bold.
const char* const kSqlPagina =
    "select p.placa, (select first 1 trim(coalesce(t.adescricao, '') || ' ' || coalesce(ve.descr_veiculo, ''))"
    "   from veiculos ve left join veiculos_tipos t on t.id = ve.tipo_id where ve.placa = p.placa),"
    " p.numero, p.nomecliente, p.dataemissao, p.valorpedido, v.aapelido, p.status, p.id,"
    " (select count(*) from itemspedido i where i.pedido_id = p.id and i.status = 'F'"
    "   and i.conferencia_id_ent_wms is not null)"
    " from pedidos p"
    " left join vendedores v on v.acodvendedor = p.vendedor_id and v.acodempresa = p.acodempresa"
    " where p.tipo = 'R' and p.acodempresa = ? and p.dataemissao between ? and ?"
    " order by p.numero";

// Turns a state code into the text that ours must show in DESC_STATUS, since both texts enter the
// compared sums. A code outside the table gives an empty text.
const char* TextoStatus(const std::string& status)
{
    static const std::pair<const char*, const char*> textos[] = {
        {"A", "Aberto"}, {"B", "Baixado"}, {"C", "Cancelado"}, {"X", "Bx. no Caixa"}, {"Y", "Ag. Pgto Serviço"},
        {"P", "Ag. Pagamento"}};
    for (const auto& [codigo, texto] : textos)
        if (status == codigo)
            return texto;
    return "";
}

// The bare grid: a plain QTableView over a QStandardItemModel with the list's visible columns; a
// new page sets the texts of the rows it keeps and is painted whole.
class GradeSimples {
public:
    // The window is shown here, before any round, so creating it costs the bare side nothing while
    // it is timed. The nine columns must match the nine entries of textos in Mostrar.
    GradeSimples()
    {
        modelo_.setColumnCount(9);
        modelo_.setHorizontalHeaderLabels({QStringLiteral("..."), QStringLiteral("Placa"), QStringLiteral("Veículo"),
                                           QStringLiteral("Número"), QStringLiteral("Nome"), QStringLiteral("Data"),
                                           QStringLiteral("Vr Pedido"), QStringLiteral("Vendedor"),
                                           QStringLiteral("Status")});
        grade_.setModel(&modelo_);
        grade_.setSelectionBehavior(QAbstractItemView::SelectRows);
        grade_.resize(1200, 560);
        grade_.show();
        // Both fonts start from the grid's own and only one is then made bold, so rows differ in
        // weight alone.
        negrito_ = normal_ = grade_.font();
        negrito_.setBold(true);
    }

    // Reads the first page of the month and paints it; folds the shown values into `soma`.
    void Mostrar(bench::BareStatement& pagina, const ISC_TIMESTAMP& inicio, const ISC_TIMESTAMP& fim, bench::Soma& soma)
    {
        // Starts again on each call, so after the last round the sum covers one page and not all
        // rounds together.
        soma = bench::Soma();
        // Parameters go by position from 0, in the order of the question marks in kSqlPagina:
        // company, start, end. The company column holds text, hence "1" as a string.
        pagina.Text(0, "1");
        pagina.Stamp(1, inicio);
        pagina.Stamp(2, fim);
        pagina.Open();
        Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
        int linha = 0;
        // The page limit is tested before Fetch, so a full page stops after 30 fetches and never
        // asks for a 31st row.
        for (; linha < kPagina && pagina.Fetch(); ++linha) {
            // Output positions follow the select list of kSqlPagina, so a column added there in
            // the middle shifts all the numbers used here. A null salesperson becomes an empty
            // text.
            const std::string placa = pagina.OutText(0), veiculo = pagina.OutText(1), nome = pagina.OutText(3),
                              vendedor = pagina.OutNull(6) ? std::string() : pagina.OutText(6),
                              status = TextoStatus(pagina.OutText(7));
            const double numero = pagina.OutNumber(2), valor = pagina.OutNumber(5);
            unsigned ano = 0, mes = 0, dia = 0;
            util->decodeDate(pagina.OutStamp(4).timestamp_date, &ano, &mes, &dia);
            // A row is created only when the model does not have it yet. In later rounds the same
            // cells are reused and only their text and font change.
            if (linha == modelo_.rowCount()) {
                QList<QStandardItem*> celulas;
                for (int coluna = 0; coluna < modelo_.columnCount(); ++coluna)
                    celulas << new QStandardItem();
                // The model takes ownership of the new cells, so nothing here deletes them.
                modelo_.appendRow(celulas);
            }
            // One text for each column, in header order; the first column stays empty. The number
            // is padded to six digits, so order 43 shows as 000043. Database text is decoded as
            // Latin-1, while the state comes from a literal in this source and is decoded as
            // UTF-8.
            const QString textos[] = {QString(),
                                      QString::fromLatin1(placa.c_str()),
                                      QString::fromLatin1(veiculo.c_str()),
                                      QStringLiteral("%1").arg(static_cast<int>(numero), 6, 10, QLatin1Char('0')),
                                      QString::fromLatin1(nome.c_str()),
                                      QDate(ano, mes, dia).toString(QStringLiteral("dd/MM/yyyy")),
                                      local_.toString(valor, 'f', 2),
                                      QString::fromLatin1(vendedor.c_str()),
                                      QString::fromUtf8(status)};
            // Column 9 is the count from the subquery: one or more such items make the whole row
            // bold. The normal font is set explicitly too, because a reused row may have been bold
            // before.
            const QFont& fonte = pagina.OutNumber(9) > 0 ? negrito_ : normal_;
            for (int coluna = 0; coluna < modelo_.columnCount(); ++coluna) {
                QStandardItem* celula = modelo_.item(linha, coluna);
                celula->setText(textos[coluna]);
                celula->setFont(fonte);
            }
            // The folding order here (number, plate, vehicle, client, salesperson, state, value,
            // date) is the same as in SomaNossa; change both together.
            soma.Numero(numero);
            for (const std::string* texto : {&placa, &veiculo, &nome, &vendedor})
                soma.Texto(*texto);
            soma.Texto(QString::fromUtf8(status));
            soma.Numero(valor);
            // The date is folded as one number, year first: November 29, 2026 becomes 20261129.
            soma.Numero(ano * 10000 + mes * 100 + dia);
        }
        // A full page leaves rows of the month unread, so the cursor is closed by hand before the
        // next round opens the statement again.
        if (linha == kPagina)
            pagina.Close();
        // Drops rows left from a longer earlier page, so that the grid never shows orders the
        // current search did not return.
        if (linha < modelo_.rowCount())
            modelo_.removeRows(linha, modelo_.rowCount() - linha);
        grade_.selectRow(0);
        grade_.viewport()->update();  // a new search paints its page even where the texts repeat
        // update() only schedules the painting. Running the events here makes it happen inside the
        // call that is timed.
        QApplication::processEvents();
    }

private:
    // Declared before the view, so the view is destroyed first and never outlives its model;
    // setModel does not pass ownership.
    QStandardItemModel modelo_;
    QTableView grade_;
    QFont normal_, negrito_;
    const QLocale local_;
};

// Ours: the click on "Pesquisar", then the events until the grid has its first page.
void Nosso(TfrmListaOS& lista)
{
    lista.btnAtualizarClick();
    QApplication::processEvents();
}

// The values of ours' first page, as the bare grid folds them.
bench::Soma SomaNossa(TfrmListaOS& lista)
{
    bench::Soma soma;
    TDataSet& dados = lista.qryPedidos;
    // Caps at one page, since the data set can hold more rows than the bare side reads.
    const int linhas = std::min(kPagina, dados.RecordCount());
    for (int linha = 0; linha < linhas; ++linha) {
        soma.Numero(dados.ValueAt(linha, dados.FieldByName(QStringLiteral("NUMERO"))).toDouble());
        // These fields stand in the order in which the bare grid folds its own texts.
        for (const char* campo : {"PLACA", "DESC_VEICULO", "NOMECLIENTE", "AAPELIDO", "DESC_STATUS"})
            soma.Texto(dados.ValueAt(linha, dados.FieldByName(QString::fromLatin1(campo))).toString());
        soma.Numero(dados.ValueAt(linha, dados.FieldByName(QStringLiteral("VALORPEDIDO"))).toDouble());
        const QDate data = dados.ValueAt(linha, dados.FieldByName(QStringLiteral("DATAEMISSAO"))).toDateTime().date();
        soma.Numero(data.year() * 10000 + data.month() * 100 + data.day());
    }
    return soma;
}

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    // Set before QApplication, which picks its platform when constructed. A value already in the
    // environment is kept, so the bench can also be run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // From here on, relative paths resolve inside the temporary directory.
    QDir::setCurrent(dir.path());
    const QString path = dir.filePath(QStringLiteral("lista.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
    // The current user is number 1, the same one kFill creates and grants permissions to, and the
    // one OpenByKey loads below.
    SetCodUsuarioAtualProvider([] { return QVariant(1); });
    CreateGlobalConfig();
    auto empresas = std::make_unique<TEmpresas>();
    empresas->OpenAll();
    SetGlobalEmpresas(std::move(empresas));
    SetGlobalUsuarios(std::make_unique<TUsuarios>());
    if (!Usuarios().OpenByKey(1)) {
        std::fprintf(stderr, "order-list: no user\n");
        return 1;
    }

    bench::Sides sides;
    bench::Soma somaNossa, somaBare;
    int linhas = 0;
    {
        auto* lista = new TfrmListaOS;
        lista->resize(1200, 700);
        lista->show();
        lista->AfterConstruction();
        // The form is set to search by date over the same month that the bare side passes as
        // parameters; changing one side alone makes the sums differ.
        lista->cboCampo->setCurrentIndex(TfrmCustomListaOSOrcamento::cpData);
        lista->edtDataIni->setDate(QDate(2026, 11, 1));
        lista->edtDataFin->setDate(QDate(2026, 11, 30));
        // One search runs outside the timing, so the list's first opening does not weigh on a
        // measured round.
        lista->btnAtualizarClick();
        QApplication::processEvents();
        TIBDatabase& database = *Connection().GetDatabase();
        try {
            // Bare: its own statement, prepared once as the list keeps its own, in a read transaction.
            using namespace Firebird;
            // This wrapper turns an error status into an FbException, which the handler below
            // reports before the run ends with 1.
            ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
            // Declared before the statement that runs in it, so the statement is destroyed first.
            TIBTransaction leitura;
            leitura.SetDefaultDatabase(&database);
            leitura.SetParamsText(QStringLiteral("concurrency,nowait,read"));
            leitura.StartTransaction();
            bench::BareStatement pagina(database, leitura, kSqlPagina, &status);
            IUtil* util = fb_get_master_interface()->getUtilInterface();
            ISC_TIMESTAMP inicio{util->encodeDate(2026, 11, 1), 0};
            // BETWEEN includes its upper bound, so it must be the last instant of the day. The
            // orders are stamped at 10:00, and a bound at midnight would lose those of November
            // 30.
            ISC_TIMESTAMP fim{util->encodeDate(2026, 11, 30), util->encodeTime(23, 59, 59, 9999)};
            GradeSimples grade;
            // The last callable learns which side has just run. Only ours needs reading there,
            // because Mostrar fills somaBare itself.
            sides = bench::Alternate(
                kRounds, [&] { Nosso(*lista); }, [&] { grade.Mostrar(pagina, inicio, fim, somaBare); },
                [&](bool ours) {
                    if (ours)
                        somaNossa = SomaNossa(*lista);
                });
            leitura.Commit();
        } catch (const Firebird::FbException& e) {
            std::fprintf(stderr, "order-list: %s\n", bench::FbErrorText(e).c_str());
            return 1;
        }
        // The remaining rows are fetched before counting, so the count covers the whole month and
        // not just the part the list had read.
        lista->qryPedidos.FetchAll();
        linhas = lista->qryPedidos.RecordCount();
        // The form goes before the globals below, which are then freed in the reverse order of
        // their creation, the connection last.
        delete lista;
    }
    FreeGlobalUsuarios();
    FreeGlobalEmpresas();
    FreeGlobalConfig();
    FreeGlobalConnection();
    if (linhas < kPagina || !bench::ConferirSomas("order-list", somaNossa.Valor(), somaBare.Valor()))
        return 1;
    std::printf("order-list: a month of %d service orders listed, first page of %d\n", linhas, kPagina);
    bench::PrintSpread("order-list", sides);
    bench::PrintRatio("order-list", sides);
    return 0;
}
