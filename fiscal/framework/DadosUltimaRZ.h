#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

#include "fiscal/framework/Totalizadores.h"

// The counters and totals of the last Z reduction, in the order of the printer's record.
// Counters are integers, amounts are money; each has a getter Get<Name> and a setter Set<Name>.
#define ECF_CAMPOS_ULTIMA_RZ(CAMPO)               \
    CAMPO(int, CDC, 0)                            \
    CAMPO(int, ContadorAdicional1, 0)             \
    CAMPO(int, ContadorAdicional2, 0)             \
    CAMPO(int, CCF, 0)                            \
    CAMPO(int, CFC, 0)                            \
    CAMPO(int, CER, 0)                            \
    CAMPO(int, CFD, 0)                            \
    CAMPO(int, GNF, 0)                            \
    CAMPO(int, GRG, 0)                            \
    CAMPO(int, ContadorAdicional3, 0)             \
    CAMPO(int, COO, 0)                            \
    CAMPO(int, COO_INI, 0)                        \
    CAMPO(int, COO_FIN, 0)                        \
    CAMPO(int, CRZ, 0)                            \
    CAMPO(int, CRO, 0)                            \
    CAMPO(QDateTime, DataMovimento, DataZeroEcf()) \
    CAMPO(bool, IndicadorModo, false)             \
    CAMPO(double, AcrescimoICMS, 0)               \
    CAMPO(double, AcrescimoISS, 0)                \
    CAMPO(double, AcrescimoNF, 0)                 \
    CAMPO(double, CancelamentoICMS, 0)            \
    CAMPO(double, CancelamentoISS, 0)             \
    CAMPO(double, CancelamentoNF, 0)              \
    CAMPO(double, DescontoICMS, 0)                \
    CAMPO(double, DescontoISS, 0)                 \
    CAMPO(double, DescontoNF, 0)                  \
    CAMPO(double, GT, 0)                          \
    CAMPO(double, IsentasICMS, 0)                 \
    CAMPO(double, IsentasISS, 0)                  \
    CAMPO(ITotalizadoresPtr, Totalizadores, std::make_shared<TTotalizadores>()) \
    CAMPO(double, NaoIncidenciaICMS, 0)           \
    CAMPO(double, NaoIncidenciaISS, 0)            \
    CAMPO(double, Sangrias, 0)                    \
    CAMPO(double, SubstituicaoICMS, 0)            \
    CAMPO(double, SubstituicaoISS, 0)             \
    CAMPO(double, Suprimentos, 0)                 \
    CAMPO(double, VendaBrutaDiaria, 0)

// The zero date of the printers' records, 30/12/1899.
inline QDateTime DataZeroEcf() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

class IDadosUltimaRZ {
public:
    virtual ~IDadosUltimaRZ() = default;
#define ECF_DECLARAR_ACESSO(Tipo, Nome, Inicial) \
    virtual Tipo Get##Nome() const = 0;          \
    virtual void Set##Nome(const Tipo& valor) = 0;
    ECF_CAMPOS_ULTIMA_RZ(ECF_DECLARAR_ACESSO)
#undef ECF_DECLARAR_ACESSO
    // One "NAME = value" line per counter and amount, a line of dashes, then one line per totalizer
    // with its code; every line ends with CR LF.
    virtual void ComoTexto(QString& texto) const = 0;
};
using IDadosUltimaRZPtr = std::shared_ptr<IDadosUltimaRZ>;

// A new record holds zeros, the zero date and an empty totalizer list of its own.
class TDadosUltimaRZ : public IDadosUltimaRZ {
public:
#define ECF_DEFINIR_ACESSO(Tipo, Nome, Inicial)                     \
    Tipo Get##Nome() const override { return Nome##_; }             \
    void Set##Nome(const Tipo& valor) override { Nome##_ = valor; }
    ECF_CAMPOS_ULTIMA_RZ(ECF_DEFINIR_ACESSO)
#undef ECF_DEFINIR_ACESSO
    void ComoTexto(QString& texto) const override;

private:
#define ECF_DEFINIR_CAMPO(Tipo, Nome, Inicial) Tipo Nome##_ = Inicial;
    ECF_CAMPOS_ULTIMA_RZ(ECF_DEFINIR_CAMPO)
#undef ECF_DEFINIR_CAMPO
};
