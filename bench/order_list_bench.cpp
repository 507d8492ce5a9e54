// The service-order list at a shop's size: 30,000 orders of two companies over ten months (quotes
// and service orders, every state, a few without salesperson), 90,000 items, 5,000 vehicles. A clerk
// who sees every state searches one month by emission date (about 1,000 service orders of company 1):
// from "Pesquisar" until the grid has painted its first page, against the bare client opening the same
// statement (prepared once on both sides) and fetching and decoding the same first page.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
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

// Bare: the same statement, prepared once as the list keeps its own; per round it is opened and
// the first page fetched and decoded.
class TBareLista {
public:
    TBareLista(TIBDatabase& database, const QByteArray& sql)
        : database_(database), master_(Firebird::fb_get_master_interface()), status_(master_->getStatus())
    {
        using namespace Firebird;
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.StartTransaction();
        statement_ = database.Handle()->prepare(&status_, transaction.Handle(), 0, sql.constData(), 3,
                                                IStatement::PREPARE_PREFETCH_METADATA);
        transaction.Commit();
        meta_ = statement_->getOutputMetadata(&status_);
        const unsigned count = meta_->getCount(&status_);
        offsets_.resize(count);
        nulls_.resize(count);
        types_.resize(count);
        lengths_.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            offsets_[i] = meta_->getOffset(&status_, i);
            nulls_[i] = meta_->getNullOffset(&status_, i);
            types_[i] = meta_->getType(&status_, i) & ~1u;
            lengths_[i] = meta_->getLength(&status_, i);
        }
        buffer_.resize(meta_->getMessageLength(&status_));
    }
    ~TBareLista()
    {
        meta_->release();
        statement_->free(&status_);
        status_.dispose();
    }

    void Once(qint64& soma)
    {
        using namespace Firebird;
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database_);
        transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait"));
        transaction.StartTransaction();
        IResultSet* cursor = statement_->openCursor(&status_, transaction.Handle(), nullptr, nullptr, meta_, 0);
        const unsigned count = static_cast<unsigned>(offsets_.size());
        std::vector<QString> texto(count);
        soma = 0;
        for (int linha = 0; linha < kPagina && cursor->fetchNext(&status_, buffer_.data()) == IStatus::RESULT_OK; ++linha) {
            for (unsigned i = 0; i < count; ++i) {
                const unsigned char* at = buffer_.data() + offsets_[i];
                if (*reinterpret_cast<const short*>(buffer_.data() + nulls_[i]))
                    texto[i].clear();
                else if (types_[i] == SQL_LONG)
                    texto[i] = QString::number(*reinterpret_cast<const qint32*>(at));
                else if (types_[i] == SQL_INT64)
                    texto[i] = QString::number(*reinterpret_cast<const qint64*>(at));
                else if (types_[i] == SQL_DOUBLE)
                    texto[i] = QString::number(*reinterpret_cast<const double*>(at), 'f', 2);
                else if (types_[i] == SQL_VARYING)
                    texto[i] = QString::fromLatin1(reinterpret_cast<const char*>(at) + 2, *reinterpret_cast<const quint16*>(at));
                else if (types_[i] == SQL_TEXT)
                    texto[i] = QString::fromLatin1(reinterpret_cast<const char*>(at), lengths_[i]);
                else if (types_[i] == SQL_TIMESTAMP) {
                    unsigned y, m, d, h, mi, s, f;
                    master_->getUtilInterface()->decodeDate(*reinterpret_cast<const ISC_DATE*>(at), &y, &m, &d);
                    master_->getUtilInterface()->decodeTime(*reinterpret_cast<const ISC_TIME*>(at + 4), &h, &mi, &s, &f);
                    texto[i] = QStringLiteral("%1/%2/%3").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y);
                }
            }
            soma += Soma(texto[3]);  // NUMERO
        }
        cursor->close(&status_);
        transaction.Commit();
    }

private:
    TIBDatabase& database_;
    Firebird::IMaster* master_;
    Firebird::ThrowStatusWrapper status_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* meta_ = nullptr;
    std::vector<unsigned> offsets_, nulls_, types_, lengths_;
    std::vector<unsigned char> buffer_;
};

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
            TBareLista bare(database, sql);
            sides = bench::Alternate(kRounds, [&] { Nosso(*lista, somaNossa); }, [&] { bare.Once(somaBare); });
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
