/*
 * Checks a report of the time between emission and conclusion of service orders. The elapsed-time
 * formatter is tested alone with plain dates, while the other tests use eight orders seeded around
 * March 2024, most of them differing in one property that decides whether they are listed. Those
 * tests pass a period and a list of four optional filters to Criar or Execute, then read the
 * prepared document, the PDF or the recorded dialogs and messages.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QRegularExpression>

#include "core/settings/ImpressoraConfig.h"
#include "orders/relatorios/repTempoDeServico.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "tests/orders/relatorios/RelatorioTexto.h"

namespace {

// Service orders and quotes of March 2024 in both companies, one mechanic and one client registered.
class TempoDeServicoTest : public ShellFixture {
protected:
    // As the rows need a working database, the base set-up runs first and a fatal failure there
    // stops this one before its inserts.
    void SetUp() override
    {
        ShellFixture::SetUp();
        if (HasFatalFailure())
            return;
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
        // Orders 101, 102 and 108 belong in the March report of company 1. The others each miss
        // one condition: 103 is open and has no conclusion, 104 has status C, 105 has type X, 106
        // was emitted one second before March and 107 belongs to company 2. Order 102 is concluded
        // in April and 108 an hour before its own emission, yet both are listed, because the
        // period is compared with the emission date. Clients 13 and 14 and mechanic 8 have no
        // register row on purpose of the filter cases.
        Exec(QStringLiteral(R"(
            insert into MECANICOS (ACODMECANICO, ANOME, AAPELIDO, ACODEMPRESA, NCOMISSAO, INATIVO)
              values (7, 'ZECA', 'Z', '1', 5, 'F');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME) values (12, '1', 'MARIA DAS DORES');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
                NOMECLIENTE, PLACA, MECANICO_ID)
              values (1, 101, 'R', 'P', '1', '2024-03-01 08:00:00', '2024-03-03 14:30:00', 12, 'MARIA DAS DORES',
                'ABC1D23', 7);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
                NOMECLIENTE, PLACA, MECANICO_ID)
              values (2, 102, 'R', 'B', '1', '2024-03-31 23:00:00', '2024-04-02 09:00:00', 13, 'JOSE', 'XYZ9876', 8);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
                NOMECLIENTE, PLACA, MECANICO_ID)
              values (3, 103, 'R', 'A', '1', '2024-03-05 08:00:00', null, 12, 'MARIA DAS DORES', 'ABC1D23', 7);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
                NOMECLIENTE, PLACA, MECANICO_ID)
              values (4, 104, 'R', 'C', '1', '2024-03-05 08:00:00', '2024-03-05 09:00:00', 12, 'MARIA', 'ABC1D23', 7);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
                NOMECLIENTE, PLACA, MECANICO_ID)
              values (5, 105, 'X', 'P', '1', '2024-03-05 08:00:00', '2024-03-05 09:00:00', 12, 'MARIA', 'ABC1D23', 7);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
                NOMECLIENTE, PLACA, MECANICO_ID)
              values (6, 106, 'R', 'P', '1', '2024-02-29 23:59:59', '2024-03-01 10:00:00', 12, 'MARIA', 'ABC1D23', 7);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
                NOMECLIENTE, PLACA, MECANICO_ID)
              values (7, 107, 'R', 'P', '2', '2024-03-05 08:00:00', '2024-03-05 09:00:00', 12, 'MARIA', 'ABC1D23', 7);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
                NOMECLIENTE, PLACA, MECANICO_ID)
              values (8, 108, 'R', 'B', '1', '2024-03-10 10:00:00', '2024-03-10 09:00:00', 14, 'ANA', 'QWE1234', 7);
            commit;
        )"));
    }

    static QStringList Todos(const TReportDocument& document, const QString& name)
    {
        return TextosImpressos(document, name);
    }

    // The slots are, in order, plate, client, mechanic and order number; a null QVariant leaves
    // that filter out.
    static QVariantList SemFiltros() { return {QVariant(), QVariant(), QVariant(), QVariant()}; }
    // Both days count in full: order 102, emitted on 31 March at 23:00, is still inside.
    TPeriodo marco_{QDate(2024, 3, 1), QDate(2024, 3, 31)};
};

TEST(TempoDecorrido, DaysAndTimeOfDay)
{
    const QDateTime emissao(QDate(2024, 3, 1), QTime(8, 0));
    // Days are full spans of 24 hours, not calendar changes: from 08:00 to 07:59:59 the next day
    // is 0 days and 23:59:59. Equal moments are valid and give zero, while a conclusion just one
    // hour earlier on the same day is refused, so the time of day takes part in the check. A null
    // conclusion gives the same text as one that is too early.
    const struct {
        QDateTime emissao, conclusao;
        const char* texto;
    } casos[] = {
        {emissao, QDateTime(QDate(2024, 3, 3), QTime(14, 30)), "2 dia(s) e 06:30:00 hs"},
        {emissao, emissao, "0 dia(s) e 00:00:00 hs"},
        {emissao, emissao.addSecs(-3600), "Data final inválida"},
        {emissao, emissao.addDays(-2), "Data final inválida"},
        {emissao, QDateTime(), "Data final inválida"},
        {emissao, QDateTime(QDate(2024, 3, 2), QTime(7, 59, 59)), "0 dia(s) e 23:59:59 hs"},
        {QDateTime(QDate(2024, 2, 28), QTime(22, 0)), QDateTime(QDate(2024, 3, 1), QTime(1, 15, 5)),
         "1 dia(s) e 03:15:05 hs"},  // 2024 has 29 February
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        EXPECT_EQ(TqrTempoDeServico::FormatTempoDecorrido(caso.emissao, caso.conclusao),
                  QString::fromUtf8(caso.texto));
    }
}

TEST_F(TempoDeServicoTest, NothingInThePeriodIsSaid)
{
    TModalSeamScope seam;
    // The answer has to be queued before Execute, which opens the preview as a modal dialog.
    seam->ReplyDialog(0);
    TqrTempoDeServico::Execute(marco_, SemFiltros());
    ASSERT_EQ(seam->Dialogs().size(), 1u);  // the preview of the month's orders
    EXPECT_TRUE(seam->Messages().empty());
    TqrTempoDeServico::Execute(TPeriodo(QDate(2023, 1, 1), QDate(2023, 1, 31)), SemFiltros());
    // The dialog count stays at one, so an empty period brings up the message instead of a blank
    // preview.
    EXPECT_EQ(seam->Dialogs().size(), 1u);
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages().at(0).Text, QString::fromUtf8("Nenhum registro localizado para impressão."));
}

TEST_F(TempoDeServicoTest, ConcludedOrdersEmittedInThePeriodOfTheCompany)
{
    auto report = TqrTempoDeServico::Criar(marco_, SemFiltros());
    const TReportDocument& document = report->Prepare();
    EXPECT_EQ(Todos(document, QStringLiteral("qrdbnumero")),
              QStringList({QStringLiteral("00101"), QStringLiteral("00102"), QStringLiteral("00108")}));
    // Order 102 runs from 31 March 23:00 to 2 April 09:00, which is one day and 10 hours. Order
    // 108 ends before it starts and keeps its line with the error text in place of a duration.
    EXPECT_EQ(Todos(document, QStringLiteral("qrlTempoDecorrido")),
              QStringList({QStringLiteral("2 dia(s) e 06:30:00 hs"), QStringLiteral("1 dia(s) e 10:00:00 hs"),
                           QString::fromUtf8("Data final inválida")}));
    // Using value() yields an empty string when the list is too short, so a missing line fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(Todos(document, QStringLiteral("qrdbcliente")).value(0), QStringLiteral("00012 - MARIA DAS DORES"));
    EXPECT_EQ(Todos(document, QStringLiteral("qrdbdataemissao")).value(0), QStringLiteral("01/03/24 08:00"));
    EXPECT_EQ(Todos(document, QStringLiteral("qrdbdataconclusao")).value(1), QStringLiteral("02/04/24 09:00"));
    EXPECT_EQ(Todos(document, QStringLiteral("qrmFiltros")).value(0), QStringLiteral("Filtros Aplicados: "));
    EXPECT_EQ(Todos(document, QStringLiteral("qrlPeriodo")), QStringList{QStringLiteral("Periodo de 01/03/2024 a 31/03/2024")});
}

TEST_F(TempoDeServicoTest, FiltersSelectAndAreDescribed)
{
    // The description names the mechanic before the client, although the client comes first in the
    // filter list. It also pads the client code to six digits, while the report rows use five.
    const struct {
        QVariantList filtros;
        QStringList numeros;
        const char* descricao;
    } casos[] = {
        {{QVariant(), 12, 7, QVariant()}, {QStringLiteral("00101")},
         "Filtros Aplicados: Mecânico: 007-ZECA / Cliente: 000012-MARIA DAS DORES"},
        {{QStringLiteral("XYZ9876"), QVariant(), QVariant(), QVariant()}, {QStringLiteral("00102")},
         "Filtros Aplicados: Placa: XYZ9876"},
        {{QVariant(), QVariant(), QVariant(), 108}, {QStringLiteral("00108")}, "Filtros Aplicados: OS No.: 108"},
        // A code without a row still filters but says nothing.
        {{QVariant(), 14, 99, QVariant()}, {}, "Filtros Aplicados: "},
        {{QVariant(), 14, QVariant(), QVariant()}, {QStringLiteral("00108")}, "Filtros Aplicados: "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        auto report = TqrTempoDeServico::Criar(marco_, caso.filtros);
        // Filtros is already complete when Criar returns, so it can be checked before Prepare lays
        // out the document.
        EXPECT_EQ(report->Filtros, QString::fromUtf8(caso.descricao));
        const TReportDocument& document = report->Prepare();
        EXPECT_EQ(Todos(document, QStringLiteral("qrdbnumero")), caso.numeros);
    }
}

TEST_F(TempoDeServicoTest, PdfHoldsTheRows)
{
    // Client 12 with mechanic 7 leaves only order 101, which is why 00102 must be absent at the
    // end.
    auto report = TqrTempoDeServico::Criar(marco_, {QVariant(), 12, 7, QVariant()});
    const QString pdf = TextoPdf(*report);
    ASSERT_FALSE(pdf.isEmpty());
    for (const QString& esperado :
         {QString::fromUtf8("Tempo de execução do serviço"), QStringLiteral("No. OS"), QStringLiteral("Tempo Decorrido"),
          QString::fromUtf8("Conclusão"), QString::fromUtf8("Filtros Aplicados: Mecânico: 007-ZECA / Cliente: 000012-MARIA DAS DORES")})
        EXPECT_TRUE(pdf.contains(esperado)) << esperado.toStdString() << "\n" << pdf.toStdString();
    // The pattern ties all columns of the row together in printed order and accepts any whitespace
    // between them, since the gaps in extracted PDF text are not fixed. The parentheses of the
    // duration are escaped to be matched literally.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral(
        "00101\\s+ABC1D23\\s+00012 - MARIA DAS DORES\\s+01/03/24 08:00\\s+03/03/24 14:30\\s+2 dia\\(s\\) e 06:30:00 hs"))))
        << pdf.toStdString();
    EXPECT_FALSE(pdf.contains(QStringLiteral("00102")));
}

}  // namespace
