#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "fiscal/retorno/FonteStatus.h"
#include "platform/rtl/Exception.h"

// A status source a test scripts: status reads answered in order (then all zeros), the last error,
// the driver's flags, and a log of what the checker asked for.
class TStatusRoteirizado : public IFonteStatus {
public:
    struct TStatus {
        int Ack = 6, St1 = 0, St2 = 0, St3 = 0;
    };

    void Roteirizar(TStatus status) { status_.push_back(status); }

    void LerStatus(bool estendido, int& ack, int& st1, int& st2, int& st3) override
    {
        Eventos << (estendido ? QStringLiteral("status4") : QStringLiteral("status3"));
        if (FalhaStatus)
            throw Exception(QStringLiteral("porta fechada"));
        // The checker hands the outputs over at 0.
        if (ack != 0 || st1 != 0 || st2 != 0 || st3 != 0)
            Eventos << QStringLiteral("saidas-sujas");
        TStatus status = Padrao;
        if (!status_.empty()) {
            status = status_.front();
            status_.pop_front();
        }
        ack = status.Ack;
        st1 = status.St1;
        st2 = status.St2;
        if (estendido)
            st3 = status.St3;
    }

    void LerUltimoErro(int& codigo, QString& texto) override
    {
        Eventos << QStringLiteral("ultimo-erro");
        codigo = CodigoUltimoErro;
        texto = TextoUltimoErro;
    }

    bool PerguntarRepetir() const override { return Perguntar; }
    bool ModoTEF() const override { return EmModoTEF; }

    void SairModoTEF() override
    {
        Eventos << QStringLiteral("sair-tef");
        if (FalhaSairTEF)
            throw Exception(QStringLiteral("Falha ao sair do modo TEF"));
        EmModoTEF = false;
    }

    TStatus Padrao{6, 0, 0, 0};
    int CodigoUltimoErro = 0;
    QString TextoUltimoErro;
    bool Perguntar = false;
    bool EmModoTEF = false;
    bool FalhaStatus = false;
    bool FalhaSairTEF = false;
    QStringList Eventos;

private:
    std::deque<TStatus> status_;
};
