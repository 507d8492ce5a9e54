// The services-performed report of one year (about 75,000 item rows of company 1's service orders)
// written to PDF as the dialog does it (selection, grouped layout, PDF), against the bare client
// running the same statement with the same values, reading every column, then QPdfWriter drawing
// the same lines at their places. The shop around it: two companies, two years of orders with 7 to
// 10 items, quotes and cancelled orders among them, 600 products per company. Rounds alternate.

#include "bench/Alternating.h"
#include "bench/BareStatement.h"
#include "bench/PaginasPdf.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "orders/relatorios/repServExecutados.h"
#include "orders/relatorios/uServicosExecutados.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "reports/base/UtilitariosImpressao.h"
#include "reports/engine/ReportPage.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRounds = 3;  // a round writes some 3,000 pages a side
const QDate kInicio(2026, 1, 1);
const QDate kFim(2026, 12, 31);

// 30,000 orders over 540 days, alternating companies; every 13th a quote, every 17th cancelled.
const char* const kFill = R"(
SET TERM ^ ;
execute block as
declare i integer = 0;
declare j integer;
declare n integer;
declare e char(1);
begin
  while (i < 600) do
  begin
    insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, TIPOPRODUTO)
      values (:i + 1, 'P' || :i, 'PRODUTO OU SERVICO ' || :i, 'UN', '1', iif(mod(:i, 3) = 0, '3', '1'));
    insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, TIPOPRODUTO)
      values (:i + 100001, 'P' || :i, 'PRODUTO DA OUTRA ' || :i, 'UN', '2', iif(mod(:i, 3) = 0, '3', '1'));
    i = i + 1;
  end
  i = 1;
  while (i <= %1) do
  begin
    e = iif(mod(:i, 2) = 0, '1', '2');
    insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, PLACA,
        VEICULO_DESCR, ANO, MODELO, VALORPEDIDO, ACODUSUARIO)
      values (:i, :i, iif(mod(:i, 13) = 0, 'X', 'R'), iif(mod(:i, 17) = 0, 'C', 'A'), :e,
        dateadd(-mod(:i, 540) day to timestamp '2026-12-31 10:00:00'), mod(:i, 900) + 1, 'CLIENTE ' || mod(:i, 900),
        'ABC' || (1000 + mod(:i, 800)), 'VEICULO ' || mod(:i, 800), '2020', 'MODELO ' || mod(:i, 20), 500, 1);
    n = 7 + mod(:i, 4);
    j = 1;
    while (j <= n) do
    begin
      insert into ITEMSPEDIDO (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT, DESCONTO,
          STATUS, MECANICO_ID)
        values (:i * 100 + :j, :i, :j, :e, 'P' || mod(:i * 7 + :j, 600), 'SERVICO OU PECA ' || :j, 1 + mod(:j, 3),
          10 + :j, iif(mod(:j, 4) = 0, 10, 0), 'E', 1);
      j = j + 1;
    end
    i = i + 1;
  end
end^
SET TERM ; ^
commit;
)";

ISC_TIMESTAMP Momento(const QDate& dia, int h, int m, int s, int ms)
{
    Firebird::IUtil* util = Firebird::fb_get_master_interface()->getUtilInterface();
    ISC_TIMESTAMP value;
    value.timestamp_date = util->encodeDate(dia.year(), dia.month(), dia.day());
    value.timestamp_time = util->encodeTime(h, m, s, ms * 10);
    return value;
}

ServicosExecutados::TParametros Parametros()
{
    ServicosExecutados::TParametros parametros;
    parametros.Inicio = kInicio;
    parametros.Fim = kFim;
    return parametros;
}

const QString kPeriodo = QStringLiteral("Período de: 01/01/2026 a 31/12/2026");

// Our side: the report as the dialog runs it, to a PDF file.
int Ours(const QString& arquivo)
{
    TqrpServExecutados report;
    report.Montar(Parametros(), kPeriodo);
    TUtilitariosImpressao::SaveToPdf(report, arquivo);
    return 1;
}

// The bare side: the same statement and values, every column read, then the same page items drawn.
class Bare {
public:
    Bare(TIBDatabase& database, QString sql, const TReportDocument& modelo)
        : database_(database), sql_(std::move(sql)), modelo_(modelo)
    {
    }

    void Run(const QString& arquivo)
    {
        Firebird::ThrowStatusWrapper status(Firebird::fb_get_master_interface()->getStatus());
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database_);
        transaction.StartTransaction();
        QStringList nomes;
        const std::string texto = ib::ParseParams(sql_, nomes).toStdString();
        {
            bench::BareStatement consulta(database_, transaction, texto.c_str(), &status);
            for (int i = 0; i < nomes.size(); ++i) {
                const QString nome = nomes[i].toUpper();
                if (nome == QStringLiteral("ACODEMPRESA"))
                    consulta.Text(i, "1");
                else if (nome == QStringLiteral("INICIO"))
                    consulta.Stamp(i, Momento(kInicio, 0, 0, 0, 0));
                else
                    consulta.Stamp(i, Momento(kFim, 23, 59, 59, 999));
            }
            linhas_ = 0;
            for (consulta.Open(); consulta.Fetch(); ++linhas_)
                for (unsigned c = 0; c < consulta.Columns(); ++c)
                    checksum_ += consulta.IsText(c) ? consulta.OutText(c).size() : (consulta.OutNumber(c) != 0);
        }
        transaction.Commit();

        bench::DesenharPaginasPdf(arquivo, modelo_);
    }

    double Checksum() const { return checksum_; }
    int Linhas() const { return linhas_; }

private:
    TIBDatabase& database_;
    QString sql_;
    const TReportDocument& modelo_;
    double checksum_ = 0;
    int linhas_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The order count may be lowered on the command line for a quick look; the shop's size by default.
    const int pedidos = argc > 1 ? std::max(100, std::atoi(argv[1])) : 30000;
    QTemporaryDir dir;
    ConfigFileName = dir.filePath(QStringLiteral("vd_config.ini"));
    const QString path = dir.filePath(QStringLiteral("servicos.fdb"));
    {
        TIBDatabase database;
        database.DatabaseName = path;
        database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
        database.CreateDatabase();
        TIBScript script(&database);
        const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
        for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schema.filePath(file));
        script.ExecuteScript(QString::fromUtf8(kFill).arg(pedidos));
        database.Close();
    }
    TConnection::SetLoginParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")});
    auto connection = std::make_unique<TConnection>();
    connection->SetDatabaseName(path);
    connection->Open();
    SetGlobalConnection(std::move(connection));
    SetCodEmpresaAtualProvider([] { return QVariant(QStringLiteral("1")); });

    const QString nosso = dir.filePath(QStringLiteral("nosso.pdf"));
    const QString puro = dir.filePath(QStringLiteral("puro.pdf"));
    TReportDocument modelo;
    QString sql;
    {
        TqrpServExecutados report;
        report.Montar(Parametros(), kPeriodo);
        sql = report.qryDados.SQL();
        modelo = report.Prepare();
    }
    Connection().IBTransaction1->Commit();
    TIBDatabase bareDatabase;
    bareDatabase.DatabaseName = path;
    bareDatabase.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    bareDatabase.Open();
    Bare bare(bareDatabase, sql, modelo);
    bench::Sides sides;
    try {
        sides = bench::Alternate(
            kRounds, [&] { Ours(nosso); }, [&] { bare.Run(puro); },
            [&](bool ours) {
                if (ours)
                    Connection().IBTransaction1->Commit();
            });
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "services-report: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    }
    bareDatabase.Close();
    const int paginas = modelo.PageCount();
    FreeGlobalConnection();
    if (paginas == 0 || bare.Checksum() == 0 || QFile(nosso).size() == 0 || QFile(puro).size() == 0) {
        std::fprintf(stderr, "services-report: a side printed nothing\n");
        return 1;
    }
    std::printf("item rows %d, pages %d\n", bare.Linhas(), paginas);
    std::fflush(stdout);
    bench::PrintSpread("services-report", sides);
    bench::PrintRatio("services-report", sides);
    return 0;
}
