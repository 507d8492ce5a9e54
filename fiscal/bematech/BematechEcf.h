#pragma once

#include <QByteArray>
#include <memory>

#include "fiscal/framework/CustomECF.h"
#include "fiscal/retorno/ChecadorRetorno.h"
#include "fiscal/retorno/LeitorUltimaRZ.h"

// The driver of the Bematech MFD printers, over the maker's libraries bemafi32, sign_bema (the
// signing keys of the MFD files) and bemamfd2, loaded by the first instance of the process and
// freed by the last. The port and its speed live in bemafi32.ini, in the program's folder.
class TBematechEcf : public TCustomECF {
public:
    TBematechEcf();
    ~TBematechEcf() override;

    bool GetRetornoEstendido() const { return checador_.RetornoEstendido; }
    // The bemafi32.ini of the program's folder; a missing file raises "Arquivo %s não encontrado".
    static QString CaminhoIni();

protected:
    // Every driver operation TCustomECF leaves to its drivers (ECF_OPERACOES_DRIVER, CustomECF.h).
    ECF_OPERACOES_DRIVER(ECF_OPERACAO_SOBRESCRITA)
    void DoEstornarVinculado(const QString& texto1, const QString& texto2, const QString& texto3,
                             const QString& texto4, const QString& texto5, const QString& texto6,
                             const QString& texto7) override;
    void DoEntrarModoTEF() override;
    void DoSairModoTEF() override;

private:
    class TFonte;
    friend class TFonte;

    // The repeating call: made again, its arguments prepared again, while the check answers true.
    template <class TChamada>
    void Repetir(const QString& operacao, TChamada&& chamada)
    {
        while (checador_.ChecarComRepeticao(operacao, chamada())) {
        }
    }
    // The single call with the question: a "Yes" does not repeat it.
    void PerguntarUmaVez(const QString& operacao, int retorno);
    void Vender(const QString& codigo, const QString& descricao, const QString& codigoTributo, double quantidade,
                double precoUnitario, TDescontoAcrescimo tipo, double valor, bool opcao);
    void MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo);
    // The dates of the basic software and the additional fiscal memory, one call for all three.
    void SoftwareBasico(const QString& operacao, QString& dataUsuario, QString& dataSB, QString& mfAdicional);
    // A counter or text read into a blank buffer of tamanho characters, repeating.
    QString Contador(const QString& operacao, int (*entrada)(char*), int tamanho);
    void ChavesAssinatura(QByteArray& chave1, QByteArray& chave2);

    std::unique_ptr<TFonte> fonte_;
    TChecadorRetorno checador_;
};
