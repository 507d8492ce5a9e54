#pragma once

#include <QStringList>
#include <QVariantList>
#include <vector>

#include "fiscal/framework/CustomECF.h"

// A driver over no library: it records every driver operation with its arguments and answers
// from its fields. Its driver operations are public, so a caller can also use them directly,
// without the IECF step around them.
class TEcfGravador : public TCustomECF {
public:
    struct TChamada {
        const char* Operacao;
        QVariantList Argumentos;
    };

    std::vector<TChamada> Chamadas;
    // The operation that raises EECFError "Falha simulada em <operação>" (empty: none).
    QString Falhar;

    // Answers of the queries.
    TDocumentoAberto DocumentoAtual = docNenhum;
    bool Guilhotina = false;
    QString COO = QStringLiteral("000001");
    QString Texto;  // the other text queries
    TFlagsFiscais Flags = 0;
    bool Ligada = true;

    // "Operação(arg, arg...)" per call, texts quoted: DoCancelarItem(3), DoFecharCupom("").
    QStringList Registro() const;
    bool ModoTEFAtivo() const { return ModoTEF; }

    // Every driver operation TCustomECF leaves to its drivers (ECF_OPERACOES_DRIVER, CustomECF.h).
    ECF_OPERACOES_DRIVER(ECF_OPERACAO_SOBRESCRITA)
    void DoEntrarModoTEF() override;
    void DoSairModoTEF() override;

    using TCustomECF::DoEstornarVinculado;
    using TCustomECF::DoRecebimentoNaoFiscal;

private:
    void Gravar(const char* operacao, QVariantList argumentos = {});
};
