/*
 * Feeds made-up records of a fiscal day to the reader of the last daily reduction and checks the
 * values, the order of library calls and the errors. The fixture joins 37 pieces with commas,
 * hands them to a fake library and runs the reader with a fresh checker. The fake and the checker
 * write to the same log, which shows that the entries' returns are checked in turn. Tests start
 * from the good record and spoil single pieces, since the reader finds its values by position. On
 * failure the caller's pointer must stay as it was.
 */
#include <gtest/gtest.h>

#include "fiscal/framework/ECFError.h"
#include "fiscal/retorno/LeitorUltimaRZ.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "tests/fiscal/retorno/StatusRoteirizado.h"

namespace {

// The three entries answered from the test's texts, each call logged in the status source's log.
class TFonteRZ : public IFonteUltimaRZ {
public:
    // Keeps a reference to the status source, which must outlive this object and holds the common
    // log.
    explicit TFonteRZ(TStatusRoteirizado& status) : status_(status) {}

    // Fills the record even when the scripted return code is an error, so a test can show that the
    // reader does not use it then.
    int DadosUltimaReducaoMFD(QString& registro) override
    {
        status_.Eventos << QStringLiteral("DadosUltimaReducaoMFD");
        registro = Registro;
        return RetornoDados;
    }
    int InicioFimCOOsMFD(QString& inicial, QString& final) override
    {
        status_.Eventos << QStringLiteral("InicioFimCOOsMFD");
        inicial = CooInicial;
        final = CooFinal;
        return 1;
    }
    int VerificaIndiceAliquotasIss(QString& indices) override
    {
        status_.Eventos << QStringLiteral("VerificaIndiceAliquotasIss");
        indices = IndicesIss;
        return 1;
    }

    QString Registro;
    int RetornoDados = 1;
    QString CooInicial = QStringLiteral("000120");
    QString CooFinal = QStringLiteral("000187");
    // Names the third rate as one under ISS, which turns its totalizer from T03 into S03.
    QString IndicesIss = QStringLiteral("03");

private:
    TStatusRoteirizado& status_;
};

// A record of a shop's day: piece n as the printer writes it.
QStringList PecasDoDia()
{
    // Indexes 0 to 36 are positions in the record, and the date sits in the last one.
    QStringList p(37, QStringLiteral("000000000000"));
    p[0] = QStringLiteral("01");
    p[1] = QStringLiteral("0002");
    p[2] = QStringLiteral("0145");
    p[3] = QStringLiteral("000187");
    p[4] = QStringLiteral("000031");
    p[5] = QStringLiteral("000066");
    p[6] = QStringLiteral("000012");
    p[7] = QStringLiteral("000004");
    p[8] = QStringLiteral("000003");
    p[9] = QStringLiteral("000005");
    p[10] = QStringLiteral("999999");
    p[11] = QStringLiteral("999999");
    p[12] = QStringLiteral("0007");
    p[13] = QStringLiteral("000002");
    p[14] = QStringLiteral("000001");
    // The last two digits are cents, so this reads as 1234567.89.
    p[15] = QStringLiteral("000000123456789");
    // Rate 1: 1.500,00; rate 3 (ISS): 250,50; the others empty.
    QString totais = QStringLiteral("00000000150000") + QStringLiteral("00000000000000") +
                     QStringLiteral("00000000025050");
    // Sixteen totals of 14 digits stand side by side without separators: the three above and
    // thirteen of zero.
    totais += QString(13 * 14, u'0');
    p[16] = totais;
    p[17] = QStringLiteral("00000000001000");  // 10,00 exempt ICMS
    p[18] = QStringLiteral("00000000000200");  // 2,00
    p[19] = QStringLiteral("00000000003000");  // 30,00 ICMS substitution
    p[20] = QStringLiteral("00000000000400");
    p[21] = QStringLiteral("00000000000500");
    p[22] = QStringLiteral("00000000000600");
    p[23] = QStringLiteral("00000000000700");  // 7,00 ICMS discount
    p[24] = QStringLiteral("00000000000800");
    p[25] = QStringLiteral("00000000000900");
    p[26] = QStringLiteral("00000000001100");
    p[27] = QStringLiteral("00000000001200");
    p[28] = QStringLiteral("00000000001300");
    // Not a number on purpose. The good record must still be read, so this piece may not be
    // converted.
    p[29] = QStringLiteral("xx");
    p[30] = QStringLiteral("00000000005000");  // 50,00 withdrawn
    p[31] = QStringLiteral("00000000010000");  // 100,00 supplied
    p[32] = QStringLiteral("00000000000001");
    p[33] = QStringLiteral("00000000000002");
    p[34] = QStringLiteral("00000000000003");
    // Sixteen rates of four digits in hundredths of a percent, in the order of the totals in piece
    // 16: "1800" is 18% and belongs to the 1.500,00.
    p[35] = QStringLiteral("1800") + QStringLiteral("0700") + QStringLiteral("0500") + QString(13 * 4, u'0');
    // Day, month and two-digit year: 15 March 2026.
    p[36] = QStringLiteral("150326");
    return p;
}

class LeitorUltimaRZTest : public ::testing::Test {
protected:
    // For records that should be read. An exception is not caught here and fails the test.
    IDadosUltimaRZPtr Ler(const TPerfilRetorno& perfil, const QStringList& pecas)
    {
        fonte.Registro = pecas.join(u',');
        TChecadorRetorno checador(perfil, status);
        IDadosUltimaRZPtr dados;
        LerDadosUltimaRZ(checador, fonte, hoje, dados);
        return dados;
    }

    // Returns the exception's class and message as one text, or an empty string if nothing was
    // raised. The result pointer belongs to the test, which can then see whether a failed read
    // touched it.
    QString Erro(const TPerfilRetorno& perfil, const QStringList& pecas, IDadosUltimaRZPtr& dados)
    {
        fonte.Registro = pecas.join(u',');
        TChecadorRetorno checador(perfil, status);
        try {
            LerDadosUltimaRZ(checador, fonte, hoje, dados);
        } catch (const Exception& e) {
            return QString::fromLatin1(e.ClassName()) + u' ' + e.Message();
        }
        return QString();
    }

    // A fixed day handed to the reader as today, so the fallback for an empty date does not depend
    // on the clock.
    const QDate hoje{2026, 12, 17};
    TModalSeamScope modal;
    // Has to stand before the library fake, which is built with a reference to it.
    TStatusRoteirizado status;
    TFonteRZ fonte{status};
};

TEST_F(LeitorUltimaRZTest, RecordOfADayFillsCountersAmountsTotalizersAndDate)
{
    const IDadosUltimaRZPtr dados = Ler(PerfilBematech(), PecasDoDia());
    ASSERT_TRUE(dados);
    // An entry's return is checked before the next entry is called, so a failure stops the
    // sequence early.
    EXPECT_EQ(status.Eventos, (QStringList{QStringLiteral("DadosUltimaReducaoMFD"), QStringLiteral("status3"),
                                           QStringLiteral("InicioFimCOOsMFD"), QStringLiteral("status3"),
                                           QStringLiteral("VerificaIndiceAliquotasIss"),
                                           QStringLiteral("status3")}));
    EXPECT_TRUE(dados->GetIndicadorModo());
    EXPECT_EQ(dados->GetCRO(), 2);
    EXPECT_EQ(dados->GetCRZ(), 145);
    EXPECT_EQ(dados->GetCOO(), 187);
    EXPECT_EQ(dados->GetCOO_INI(), 120);
    EXPECT_EQ(dados->GetCOO_FIN(), 187);
    EXPECT_EQ(dados->GetGNF(), 31);
    EXPECT_EQ(dados->GetCCF(), 66);
    EXPECT_EQ(dados->GetGRG(), 12);
    EXPECT_EQ(dados->GetCFD(), 4);
    EXPECT_EQ(dados->GetContadorAdicional3(), 3);
    EXPECT_EQ(dados->GetCFC(), 5);
    EXPECT_EQ(dados->GetCDC(), 7);
    EXPECT_EQ(dados->GetContadorAdicional2(), 2);
    EXPECT_EQ(dados->GetContadorAdicional1(), 1);
    EXPECT_EQ(dados->GetCER(), 0);
    EXPECT_DOUBLE_EQ(dados->GetGT(), 1234567.89);
    EXPECT_DOUBLE_EQ(dados->GetIsentasICMS(), 10);
    EXPECT_DOUBLE_EQ(dados->GetSubstituicaoICMS(), 30);
    EXPECT_DOUBLE_EQ(dados->GetDescontoICMS(), 7);
    EXPECT_DOUBLE_EQ(dados->GetCancelamentoISS(), 13);
    EXPECT_DOUBLE_EQ(dados->GetSangrias(), 50);
    EXPECT_DOUBLE_EQ(dados->GetSuprimentos(), 100);
    // Piece 32 ends in a single 1, which is one cent.
    EXPECT_DOUBLE_EQ(dados->GetDescontoNF(), 0.01);
    EXPECT_DOUBLE_EQ(dados->GetAcrescimoNF(), 0.02);
    EXPECT_DOUBLE_EQ(dados->GetCancelamentoNF(), 0.03);
    EXPECT_EQ(dados->GetDataMovimento(), QDateTime(QDate(2026, 3, 15), QTime(0, 0)));

    const ITotalizadoresPtr totalizadores = dados->GetTotalizadores();
    // Sixteen rates, including the empty ones, and twelve fixed totalizers.
    ASSERT_EQ(totalizadores->GetCount(), 28);
    QStringList nomes;
    for (int i = 0; i < totalizadores->GetCount(); ++i)
        nomes << totalizadores->Get(i)->GetNome();
    // The fixed names do not follow the order of the pieces: F1 comes first with the 30,00 of
    // piece 19, while the 10,00 of piece 17 appears later as I1.
    EXPECT_EQ(nomes, (QStringList{"T01", "T02", "S03", "T04", "T05", "T06", "T07", "T08", "T09", "T10", "T11",
                                  "T12", "T13", "T14", "T15", "T16", "F1", "FS1", "I1", "IS1", "N1", "NS1", "DT",
                                  "AT", "DS", "AS", "Can-T", "Can-S"}));
    EXPECT_DOUBLE_EQ(totalizadores->Get(0)->GetAliquota(), 18);
    EXPECT_DOUBLE_EQ(totalizadores->Get(0)->GetValor(), 1500);
    EXPECT_DOUBLE_EQ(totalizadores->Get(2)->GetAliquota(), 5);
    EXPECT_DOUBLE_EQ(totalizadores->Get(2)->GetValor(), 250.5);
    EXPECT_DOUBLE_EQ(totalizadores->Get(16)->GetValor(), 30);   // F1
    EXPECT_DOUBLE_EQ(totalizadores->Get(22)->GetValor(), 7);    // DT
    EXPECT_DOUBLE_EQ(totalizadores->Get(26)->GetValor(), 12);   // Can-T
    EXPECT_DOUBLE_EQ(totalizadores->Get(26)->GetAliquota(), 0);
    // Rates 1.500,00 + 250,50, then F1 30, FS1 6, I1 10, IS1 4, N1 2, NS1 5, DT 7, AT 9, DS 8, AS 11,
    // Can-T 12, Can-S 13: the discounts, surcharges and cancellations count as well.
    EXPECT_EQ(qRound64(dados->GetVendaBrutaDiaria() * 100), 1750'50 + 117'00);
}

TEST_F(LeitorUltimaRZTest, ModeFlagTodayAndEmptyCooRange)
{
    // Only the exact text "01" switches the flag on. A comparison by number would also accept "1"
    // and "001".
    const std::pair<const char*, bool> modos[] = {{"01", true}, {"00", false}, {"1", false}, {"001", false}};
    for (const auto& [piece, ligado] : modos) {
        QStringList p = PecasDoDia();
        p[0] = QString::fromLatin1(piece);
        EXPECT_EQ(Ler(PerfilBematech(), p)->GetIndicadorModo(), ligado) << piece;
    }

    QStringList p = PecasDoDia();
    // A date of zeros stands for no date and gives the day passed in as today.
    p[36] = QStringLiteral("000000");
    // Blank and empty ends of the range both read as 0 instead of raising a conversion error.
    fonte.CooInicial = QStringLiteral("       ");
    fonte.CooFinal = QString();
    // With no ISS indexes the third rate keeps the ordinary prefix.
    fonte.IndicesIss = QString();
    const IDadosUltimaRZPtr dados = Ler(PerfilElgin(), p);
    EXPECT_EQ(dados->GetDataMovimento(), QDateTime(hoje, QTime(0, 0)));
    EXPECT_EQ(dados->GetCOO_INI(), 0);
    EXPECT_EQ(dados->GetCOO_FIN(), 0);
    EXPECT_EQ(dados->GetTotalizadores()->Get(2)->GetNome(), QStringLiteral("T03"));
}

// The same empty piece 30 separates the makers' profiles: one reads it as 0, the other raises.
TEST_F(LeitorUltimaRZTest, ElginReadsAnEmptyWithdrawalAsZeroBematechRaisesAndHandsNothingOver)
{
    QStringList p = PecasDoDia();
    p[30] = QString();
    EXPECT_DOUBLE_EQ(Ler(PerfilElgin(), p)->GetSangrias(), 0);

    // Starts with an object already in place. Comparing the pointers afterwards shows that the
    // failed read neither replaced nor cleared it.
    IDadosUltimaRZPtr anterior = std::make_shared<TDadosUltimaRZ>();
    IDadosUltimaRZPtr dados = anterior;
    EXPECT_EQ(Erro(PerfilBematech(), p, dados), QStringLiteral("EConvertError '' não é um número válido"));
    EXPECT_EQ(dados, anterior);
}

TEST_F(LeitorUltimaRZTest, BadRecordsRaiseAndLeaveTheCallerAsItWas)
{
    struct TCaso {
        const char* Nome;
        // Spoils a fresh copy of the good record, so the cases do not affect one another.
        std::function<void(QStringList&)> Estragar;
        const TPerfilRetorno* Perfil;
        const char* Erro;
    };
    // Without its last piece the record has indexes 0 to 35, and the read of 36 fails. Piece 23
    // left empty raises even for Elgin, whose tolerance for empty amounts does not reach that far.
    // 31 February has the right form but is no date. A rate list cut to "18" raises over an empty
    // text, not over the "18".
    const TCaso casos[] = {
        {"curto", [](QStringList& p) { p.removeLast(); }, &PerfilElgin(), "EListError List index out of bounds (36)"},
        {"contador", [](QStringList& p) { p[2] = QStringLiteral("01A5"); }, &PerfilElgin(),
         "EConvertError '01A5' não é um número inteiro válido"},
        {"tolerancia-so-nos-ultimos", [](QStringList& p) { p[23] = QString(); }, &PerfilElgin(),
         "EConvertError '' não é um número válido"},
        {"data", [](QStringList& p) { p[36] = QStringLiteral("310226"); }, &PerfilBematech(),
         "EConvertError '31/02/26' não é uma data válida"},
        {"aliquota", [](QStringList& p) { p[35] = QStringLiteral("18"); }, &PerfilBematech(),
         "EConvertError '' não é um número válido"},
    };
    for (const TCaso& caso : casos) {
        QStringList p = PecasDoDia();
        caso.Estragar(p);
        IDadosUltimaRZPtr dados;
        EXPECT_EQ(Erro(*caso.Perfil, p, dados), QString::fromUtf8(caso.Erro)) << caso.Nome;
        EXPECT_FALSE(dados) << caso.Nome;
    }
}

TEST_F(LeitorUltimaRZTest, ALibraryErrorIsJudgedOnceWithoutQuestion)
{
    // Questions are allowed, yet the reader must not open a dialog. The error of the first entry
    // goes to the caller and the other two entries are not called.
    status.Perguntar = true;
    fonte.RetornoDados = 0;
    IDadosUltimaRZPtr dados;
    EXPECT_EQ(Erro(PerfilBematech(), PecasDoDia(), dados), QStringLiteral("EECFError Erro de Comunicação com a ECF"));
    EXPECT_EQ(status.Eventos, QStringList{QStringLiteral("DadosUltimaReducaoMFD")});
    EXPECT_TRUE(modal->Messages().empty());
    EXPECT_FALSE(dados);
}

TEST(PecasRegistroEcfTest, CommasBlanksAndControlCharactersEndPieces)
{
    // Commas keep empty pieces, so "01,,03" has three and "01," has two. Blanks and control
    // characters only separate: those around a piece or beside a comma add nothing, and the pair
    // of line end characters counts once. The empty record has no pieces at all, not one empty
    // piece.
    const std::pair<const char*, QStringList> casos[] = {
        {"", {}},
        {"01,02", {"01", "02"}},
        {"01,,03", {"01", "", "03"}},
        {"01,", {"01", ""}},
        {" 01 02 ", {"01", "02"}},
        {"01 , 02", {"01", "02"}},
        {"01\r\n02,03", {"01", "02", "03"}},
        {",01", {"", "01"}},
    };
    for (const auto& [registro, pecas] : casos)
        EXPECT_EQ(PecasRegistroEcf(QString::fromLatin1(registro)), pecas) << registro;
}

}  // namespace
