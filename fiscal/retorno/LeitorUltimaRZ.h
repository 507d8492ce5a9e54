#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "fiscal/framework/DadosUltimaRZ.h"
#include "fiscal/retorno/ChecadorRetorno.h"

// The three library entries the last Z reduction is read from; each returns its return code.
class IFonteUltimaRZ {
public:
    virtual ~IFonteUltimaRZ() = default;
    // The comma-separated record of the last reduction (a buffer of 1278 characters).
    virtual int DadosUltimaReducaoMFD(QString& registro) = 0;
    // First and last COO of the day (two texts of seven blanks).
    virtual int InicioFimCOOsMFD(QString& inicial, QString& final) = 0;
    // The two-digit indexes of the service (ISS) rates (a buffer of 48 characters).
    virtual int VerificaIndiceAliquotasIss(QString& indices) = 0;
};

// The pieces of a printer's comma-separated record: a piece ends at every comma; blanks and
// control characters end a piece too and are dropped.
QStringList PecasRegistroEcf(const QString& registro);

// Reads the last Z reduction: each call judged once by the checker (no question), the amounts in
// cents, the rate and named totalizers, the day's gross sale, and the fiscal day ("000000" is
// hoje). The caller receives the record only when it is complete; any error leaves dados as it was.
void LerDadosUltimaRZ(TChecadorRetorno& checador, IFonteUltimaRZ& fonte, const QDate& hoje,
                      IDadosUltimaRZPtr& dados);
