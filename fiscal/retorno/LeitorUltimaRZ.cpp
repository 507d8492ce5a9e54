/*
 * Reads the printer's last Z reduction through three library calls and builds one complete data
 * record from them. The comma-separated record is split into pieces, whose fixed positions give
 * the counters, the amounts in cents, the rates and the fiscal day. The rate totals and the named
 * totals then become totalizers, and their sum in cents becomes the day's gross sale. Each call
 * goes through the checker at once, and a failed check, a missing piece or an unreadable text
 * leaves by exception.
 */
#include "fiscal/retorno/LeitorUltimaRZ.h"

#include <QtMath>
#include <memory>

#include "fiscal/framework/Totalizadores.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr int kPecasRegistro = 37;
constexpr int kAliquotas = 16;

// One piece of the record; fewer pieces than asked raise the list's index error.
class TPecas {
public:
    explicit TPecas(const QStringList& pecas) : pecas_(pecas) {}

    const QString& operator[](int indice) const
    {
        // Turns a short record into an exception the caller can handle; QStringList::at requires a
        // valid index and does not report a bad one this way.
        if (indice < 0 || indice >= pecas_.size())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(indice));
        return pecas_.at(indice);
    }

private:
    QStringList pecas_;
};

// An amount in cents; a text that is no number raises the conversion error, or reads 0 when tolerated.
qint64 Centavos(const QString& texto, bool tolerante = false)
{
    if (tolerante)
        return qRound64(StrToFloatDef(texto, 0));
    // The text already counts cents, so "12345" is 12345 here and 123.45 after Reais.
    return qRound64(StrToFloat(texto));
}

double Reais(qint64 centavos)
{
    return double(centavos) / 100.0;
}

int DecimalOuZero(const QString& texto)
{
    const QString limpo = Trim(texto);
    bool ok = false;
    const int valor = limpo.toInt(&ok, 10);
    // Blank or unreadable counters read 0 instead of raising, unlike the StrToInt fields of the
    // record.
    return ok ? valor : 0;
}

// "ddmmyy" with a two-digit year in the century of hoje.
QDate DataDoRegistro(const QString& texto, const QDate& hoje)
{
    // Used only in the error message.
    const QString mascarada = texto.left(2) + u'/' + texto.mid(2, 2) + u'/' + texto.mid(4, 2);
    bool diaOk = false, mesOk = false, anoOk = false;
    const int dia = texto.mid(0, 2).toInt(&diaOk);
    const int mes = texto.mid(2, 2).toInt(&mesOk);
    const int ano = texto.mid(4, 2).toInt(&anoOk);
    // With hoje in 2024, "150323" becomes 2000 + 23, so 15/03/2023. An impossible date gives an
    // invalid QDate, which the test below catches.
    const QDate data(hoje.year() / 100 * 100 + ano, mes, dia);
    if (texto.size() != 6 || !diaOk || !mesOk || !anoOk || !data.isValid())
        throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(mascarada));
    return data;
}

// Pairs a totalizer's name with the getter that supplies its amount, so the named totals can be
// added in one loop.
struct TTotalNomeado {
    const char* Nome;
    double (IDadosUltimaRZ::*Valor)() const;
};

}  // namespace

QStringList PecasRegistroEcf(const QString& registro)
{
    QStringList pecas;
    const auto branco = [](QChar c) { return c.unicode() <= u' '; };
    const qsizetype n = registro.size();
    qsizetype i = 0;
    while (i < n && branco(registro[i]))
        ++i;
    // Each pass takes one piece and consumes at least one character, so the loop ends. "a, b,,c"
    // gives a, b, an empty piece and c; "a b" gives two pieces, because a blank also separates.
    while (i < n) {
        const qsizetype inicio = i;
        while (i < n && !branco(registro[i]) && registro[i] != u',')
            ++i;
        pecas << registro.mid(inicio, i - inicio);
        while (i < n && branco(registro[i]))
            ++i;
        if (i < n && registro[i] == u',') {
            // A comma as the last character still opens a piece: "a," gives "a" and an empty one.
            // The loop would otherwise stop without adding it.
            if (i + 1 == n)
                pecas << QString();
            ++i;
            while (i < n && branco(registro[i]))
                ++i;
        }
    }
    return pecas;
}

void LerDadosUltimaRZ(TChecadorRetorno& checador, IFonteUltimaRZ& fonte, const QDate& hoje,
                      IDadosUltimaRZPtr& dados)
{
    QString registro;
    // The check has to follow its own call directly, since it reads the printer's current status
    // and not a status kept per call.
    checador.Checar(fonte.DadosUltimaReducaoMFD(registro));
    const TPecas p(PecasRegistroEcf(registro));

    QString cooInicial, cooFinal;
    checador.Checar(fonte.InicioFimCOOsMFD(cooInicial, cooFinal));

    const bool tolerante = checador.Perfil().ZTolerante;
    auto rz = std::make_shared<TDadosUltimaRZ>();
    // From here on positions are fixed. Pieces 10, 11 and 29 are not read, and pieces beyond the
    // last index used are ignored.
    rz->SetIndicadorModo(p[0] == QStringLiteral("01"));
    rz->SetCRO(StrToInt(p[1]));
    rz->SetCRZ(StrToInt(p[2]));
    rz->SetCOO(StrToInt(p[3]));
    rz->SetCOO_INI(DecimalOuZero(cooInicial));
    rz->SetCOO_FIN(DecimalOuZero(cooFinal));
    rz->SetGNF(StrToInt(p[4]));
    rz->SetCCF(StrToInt(p[5]));
    rz->SetGRG(StrToInt(p[6]));
    rz->SetCFD(StrToInt(p[7]));
    rz->SetContadorAdicional3(StrToInt(p[8]));
    rz->SetCFC(StrToInt(p[9]));
    rz->SetCDC(StrToInt(p[12]));
    rz->SetContadorAdicional2(StrToInt(p[13]));
    rz->SetContadorAdicional1(StrToInt(p[14]));
    rz->SetGT(Reais(Centavos(p[15])));
    // Sixteen rate totals of 14 digits in one piece, cut apart in the loop below.
    const QString totaisAliquotas = p[16];
    rz->SetIsentasICMS(Reais(Centavos(p[17])));
    rz->SetNaoIncidenciaICMS(Reais(Centavos(p[18])));
    rz->SetSubstituicaoICMS(Reais(Centavos(p[19])));
    rz->SetIsentasISS(Reais(Centavos(p[20])));
    rz->SetNaoIncidenciaISS(Reais(Centavos(p[21])));
    rz->SetSubstituicaoISS(Reais(Centavos(p[22])));
    rz->SetDescontoICMS(Reais(Centavos(p[23])));
    // From here to piece 34 the profile decides whether an unreadable amount reads 0 or raises;
    // the amounts above always raise.
    rz->SetDescontoISS(Reais(Centavos(p[24], tolerante)));
    rz->SetAcrescimoICMS(Reais(Centavos(p[25], tolerante)));
    rz->SetAcrescimoISS(Reais(Centavos(p[26], tolerante)));
    rz->SetCancelamentoICMS(Reais(Centavos(p[27], tolerante)));
    rz->SetCancelamentoISS(Reais(Centavos(p[28], tolerante)));
    rz->SetSangrias(Reais(Centavos(p[30], tolerante)));
    rz->SetSuprimentos(Reais(Centavos(p[31], tolerante)));
    rz->SetDescontoNF(Reais(Centavos(p[32], tolerante)));
    rz->SetAcrescimoNF(Reais(Centavos(p[33], tolerante)));
    rz->SetCancelamentoNF(Reais(Centavos(p[34], tolerante)));
    // Sixteen rates of four digits, in the same order as the totals of piece 16.
    const QString aliquotas = p[35];
    const QString dataMovimento = p[kPecasRegistro - 1];

    QString indicesIss;
    checador.Checar(fonte.VerificaIndiceAliquotasIss(indicesIss));

    // The day's gross sale adds every totalizer, in cents so the sum stays exact.
    qint64 vendaBruta = 0;
    const ITotalizadoresPtr totalizadores = rz->GetTotalizadores();
    // The list and the gross sale are fed together, so a totalizer added by another route would be
    // missing from the sum.
    const auto acrescentar = [&](const QString& nome, double aliquota, qint64 centavos) {
        auto totalizador = std::make_shared<TTotalizador>();
        totalizador->SetNome(nome);
        totalizador->SetAliquota(aliquota);
        totalizador->SetValor(Reais(centavos));
        totalizadores->Add(totalizador);
        vendaBruta += centavos;
    };
    // For n = 2 the index is "02", the rate is characters 4 to 7 ("1800" is 18) and the total
    // characters 14 to 27. The name is S02 when the ISS list contains "02", else T02. The rate has
    // to be a number for all sixteen, used or not.
    for (int n = 1; n <= kAliquotas; ++n) {
        const QString indice = Format(QStringLiteral("%.2d"), {n});
        const QString letra = indicesIss.contains(indice) ? QStringLiteral("S") : QStringLiteral("T");
        acrescentar(Format(QStringLiteral("%s%.2d"), {letra, n}),
                    StrToFloat(aliquotas.mid(4 * (n - 1), 4)) / 100.0,
                    Centavos(totaisAliquotas.mid(14 * (n - 1), 14)));
    }
    // Discounts, surcharges and cancellations of ICMS and ISS enter the gross sale too; the NF
    // amounts, withdrawals and supplies do not.
    static const TTotalNomeado nomeados[] = {
        {"F1", &IDadosUltimaRZ::GetSubstituicaoICMS}, {"FS1", &IDadosUltimaRZ::GetSubstituicaoISS},
        {"I1", &IDadosUltimaRZ::GetIsentasICMS},      {"IS1", &IDadosUltimaRZ::GetIsentasISS},
        {"N1", &IDadosUltimaRZ::GetNaoIncidenciaICMS}, {"NS1", &IDadosUltimaRZ::GetNaoIncidenciaISS},
        {"DT", &IDadosUltimaRZ::GetDescontoICMS},     {"AT", &IDadosUltimaRZ::GetAcrescimoICMS},
        {"DS", &IDadosUltimaRZ::GetDescontoISS},      {"AS", &IDadosUltimaRZ::GetAcrescimoISS},
        {"Can-T", &IDadosUltimaRZ::GetCancelamentoICMS}, {"Can-S", &IDadosUltimaRZ::GetCancelamentoISS},
    };
    // Back from reais to whole cents: the product can fall just beside the integer, and rounding
    // restores it.
    for (const TTotalNomeado& nomeado : nomeados)
        acrescentar(QString::fromLatin1(nomeado.Nome), 0, qRound64(((*rz).*nomeado.Valor)() * 100.0));
    rz->SetVendaBrutaDiaria(Reais(vendaBruta));

    // Tested before parsing, because day and month 0 would be refused as an invalid date.
    const QDate dia = dataMovimento == QStringLiteral("000000") ? hoje : DataDoRegistro(dataMovimento, hoje);
    rz->SetDataMovimento(QDateTime(dia, QTime(0, 0)));
    // Has to stay the last step, since the checks and conversions above can throw.
    dados = rz;
}
