/*
 * Turns the record of the last Z reduction into a text report. Counters, movement date, amounts
 * and a dashed line go into one string builder in fixed order, followed by the totalizers. The
 * caller's string is replaced only at the end, so an exception midway leaves it as it was.
 */
#include "fiscal/framework/DadosUltimaRZ.h"

#include "core/text/StringBuilder.h"
#include "platform/rtl/SysUtils.h"

void TDadosUltimaRZ::ComoTexto(QString& texto) const
{
    const auto sb = TStringBuilder::Create();
    // Each label carries its own format: %.6d fills with zeros, so a COO of 123 prints as 000123.
    // A counter added to the header's field list appears in the report only if it also gets an
    // entry here.
    const struct {
        const char* rotulo;
        int valor;
    } contadores[] = {
        {"COO     = %.6d", COO_},     {"COO_INI = %.6d", COO_INI_}, {"COO_FIN = %.6d", COO_FIN_},
        {"CDC     = %.6d", CDC_},     {"GRG     = %.6d", GRG_},     {"CRZ     = %.6d", CRZ_},
        {"CFD     = %.6d", CFD_},     {"GNF     = %.6d", GNF_},     {"CCF     = %.6d", CCF_},
        {"CER     = %.6d", CER_},     {"CFC     = %.6d", CFC_},     {"CRO     = %.6d", CRO_},
    };
    for (const auto& c : contadores)
        sb->AppendLineFormat(QString::fromLatin1(c.rotulo), {c.valor});
    sb->AppendLineFormat(QStringLiteral("Data Mov    = %s"), {FormatDateTime(QStringLiteral("dd/mm/yyyy"), DataMovimento_)});

    const struct {
        const char* rotulo;
        double valor;
    } valores[] = {
        {"Acres ICMS  = %.2n", AcrescimoICMS_},     {"Desc. ICMS  = %.2n", DescontoICMS_},
        {"Canc. ICMS  = %.2n", CancelamentoICMS_},  {"Acres ISS   = %.2n", AcrescimoISS_},
        {"Desc. ISS   = %.2n", DescontoISS_},       {"Canc. ISS   = %.2n", CancelamentoISS_},
        {"Acres NF    = %.2n", AcrescimoNF_},       {"Desc. NF    = %.2n", DescontoNF_},
        {"Canc. NF    = %.2n", CancelamentoNF_},    {"GT          = %.2n", GT_},
        {"Vda. Brt Dia= %.2n", VendaBrutaDiaria_},  {"Sangrias    = %.2n", Sangrias_},
        {"Suprimentos = %.2n", Suprimentos_},       {"Isentas ICMS= %.2n", IsentasICMS_},
        {"Isentas ISS = %.2n", IsentasISS_},        {"N Incid ICMS= %.2n", NaoIncidenciaICMS_},
        {"N Incid ISS = %.2n", NaoIncidenciaISS_},  {"S Trib  ICMS= %.2n", SubstituicaoICMS_},
        {"S Trib  ISS = %.2n", SubstituicaoISS_},
    };
    for (const auto& v : valores)
        sb->AppendLineFormat(QString::fromLatin1(v.rotulo), {v.valor});
    sb->AppendLine(QString(44, u'-'));

    // SetTotalizadores can leave this pointer null; the report then ends at the dashes.
    if (Totalizadores_)
        for (int i = 0; i < Totalizadores_->GetCount(); ++i) {
            const ITotalizadorPtr totalizador = Totalizadores_->Get(i);
            // An empty reference in the list gets no line.
            if (!totalizador)
                continue;
            QString codigo;
            totalizador->Codigo(codigo);
            // The code is padded or cut to exactly ten characters, so the equals signs stay
            // aligned.
            sb->AppendLineFormat(QStringLiteral("%-10.10s = %.2n"), {codigo, totalizador->GetValor()});
        }
    texto = sb->ToString();
}
