// The service-order list at a shop's size: 30,000 orders of two companies over ten months (quotes
// and service orders, every state, a few without salesperson), 90,000 items, 5,000 vehicles. A clerk
// who sees every state searches one month by emission date (about 1,000 service orders of company 1):
// from "Pesquisar" until the grid has painted its first page, against the bare client opening the same
// statement (prepared once on both sides) and fetching and decoding the same first page.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BarePage.h"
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

#include <firebird/Interface.h>
#include <ibase.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 25;
constexpr int kPagina = 30;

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

qint64 Soma(const QString& numero)
{
    return numero.trimmed().toLongLong();
}

// Ours: the click on "Pesquisar", then the events until the grid has its first page.
void Nosso(TfrmListaOS& lista, qint64& soma)
{
    lista.btnAtualizarClick();
    QApplication::processEvents();
    TDataSet& dados = lista.qryPedidos;
    TField& numero = dados.FieldByName(QStringLiteral("NUMERO"));
    soma = 0;
    const int linhas = std::min(kPagina, dados.RecordCount());
    for (int linha = 0; linha < linhas; ++linha)
        soma += Soma(dados.DisplayTextAt(linha, numero));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString path = dir.filePath(QStringLiteral("lista.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(kFill)});
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n");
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
    qint64 somaNossa = 0, somaBare = 0;
    int linhas = 0;
    {
        auto* lista = new TfrmListaOS;
        lista->resize(1200, 700);
        lista->show();
        lista->AfterConstruction();
        lista->cboCampo->setCurrentIndex(TfrmCustomListaOSOrcamento::cpData);
        lista->edtDataIni->setDate(QDate(2026, 11, 1));
        lista->edtDataFin->setDate(QDate(2026, 11, 30));
        lista->btnAtualizarClick();
        QApplication::processEvents();
        const QByteArray sql = lista->qryPedidos.SQL().toLatin1();
        TIBDatabase& database = *Connection().GetDatabase();
        try {
            // Bare: the same statement, prepared once as the list keeps its own.
            bench::BarePage bare(database, sql);
            const auto lerPagina = [&] {
                somaBare = 0;
                bare.Read(kPagina, [&](const std::vector<QString>& texto) { somaBare += Soma(texto[3]); });  // NUMERO
            };
            sides = bench::Alternate(kRounds, [&] { Nosso(*lista, somaNossa); }, lerPagina);
        } catch (const Firebird::FbException& e) {
            std::fprintf(stderr, "order-list: %s\n", bench::FbErrorText(e).c_str());
            return 1;
        }
        lista->qryPedidos.FetchAll();
        linhas = lista->qryPedidos.RecordCount();
        delete lista;
    }
    FreeGlobalUsuarios();
    FreeGlobalEmpresas();
    FreeGlobalConfig();
    FreeGlobalConnection();
    if (somaNossa == 0 || somaNossa != somaBare) {
        std::fprintf(stderr, "order-list: the two sides showed different pages (%lld, %lld)\n",
                     static_cast<long long>(somaNossa), static_cast<long long>(somaBare));
        return 1;
    }
    std::printf("order-list: a month of %d service orders listed, first page of %d\n", linhas, kPagina);
    bench::PrintSpread("order-list", sides);
    bench::PrintRatio("order-list", sides);
    return 0;
}
