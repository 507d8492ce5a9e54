#pragma once

#include "core/logger/ILogger.h"
#include "fiscal/framework/IECF.h"

// The driver operations every driver writes, one entry each: OPERACAO(return type, name,
// (parameters)). TCustomECF declares them abstract; a driver declares its own with
// ECF_OPERACOES_DRIVER(ECF_OPERACAO_SOBRESCRITA).
#define ECF_OPERACOES_DRIVER(OPERACAO) \
    OPERACAO(void, DoAbrirPortaSerial, (const QString& porta)) \
    OPERACAO(void, DoFecharPortaSerial, ()) \
    /* Opens the coupon, then reads its COO through ObterNumeroCOO. */ \
    OPERACAO(void, DoAbrirCupom, (const IDadosConsumidorPtr& consumidor, QString& coo)) \
    OPERACAO(void, DoVenderItem, (const QString& codigo, const QString& descricao, TTributacaoItem tributacao, \
        int aliquota, double quantidade, const QString& unidade, double precoUnitario, \
        TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao)) \
    /* aliquota is the rate code (for the service kind, the code after "S"). */ \
    OPERACAO(void, DoVenderItemCodAliquota, (const QString& codigo, const QString& descricao, \
        TTributacaoItem tributacao, const QString& aliquota, double quantidade, const QString& unidade, \
        double precoUnitario, TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao)) \
    OPERACAO(void, DoCancelarItem, (int item)) \
    OPERACAO(void, DoCancelarCupom, ()) \
    OPERACAO(void, DoDescontoAcrescimoItem, (int item, TDescontoAcrescimo tipo, double valor)) \
    OPERACAO(void, DoEfetuarPagamento, (const QString& formaPgto, double valor, const QString& descricaoAdicional)) \
    OPERACAO(void, DoTotalizarCupom, (TDescontoAcrescimo tipo, double valor)) \
    OPERACAO(void, DoFecharCupom, (const QString& mensagem)) \
    OPERACAO(void, DoEstornarPagamento, (const QString& formaOrigem, const QString& formaDestino, double valor)) \
    OPERACAO(void, DoLeituraX, (bool viaSerial)) \
    /* The current date and time go with the command. */ \
    OPERACAO(void, DoReducaoZ, ()) \
    OPERACAO(void, DoReducaoZAjusteRelogio, (const QDateTime& dataHora)) \
    OPERACAO(void, DoLeituraMFData, (bool completa, bool viaSerial, const QDateTime& dataInicial, \
        const QDateTime& dataFinal)) \
    OPERACAO(void, DoLeituraMFReducao, (const QString& reducaoInicial, const QString& reducaoFinal, bool completa, \
        bool viaSerial)) \
    OPERACAO(void, DoSangria, (double valor, const QString& observacao)) \
    OPERACAO(void, DoSuprimento, (const QString& formaPgto, double valor)) \
    OPERACAO(void, DoAbrirRelatorioGerencial, (int indice)) \
    /* One block of at most five lines, each ended by CR LF. */ \
    OPERACAO(void, DoImprimirTextoGerencial, (const QString& texto)) \
    OPERACAO(void, DoFecharRelatorioGerencial, ()) \
    /* coo: the COO of the coupon the voucher belongs to. */ \
    OPERACAO(void, DoAbrirVinculado, (const QString& formaPgto, int numeroParcelas, double valor, \
        const QString& coo)) \
    OPERACAO(void, DoImprimirTextoVinculado, (const QString& texto)) \
    OPERACAO(void, DoFecharVinculado, ()) \
    OPERACAO(void, DoSegundaViaVinculado, ()) \
    OPERACAO(void, DoAbrirRecebimentoNaoFiscal, (const QString& cpf, const QString& nome, const QString& endereco)) \
    /* indice: the non-fiscal totalizer. */ \
    OPERACAO(void, DoEfetuarRecebimentoNaoFiscal, (int indice, double valor)) \
    OPERACAO(void, DoIniciarFechamentoRecebimento, (TDescontoAcrescimo tipo, double valor)) \
    OPERACAO(void, DoEfetuarPagamentoRecebimento, (const QString& formaPgto, double valor, const QString& mensagem, \
        const QString& complemento)) \
    OPERACAO(void, DoFecharRecebimento, (const QString& mensagem)) \
    OPERACAO(void, DoCancelarRecebimento, (const QString& cpf, const QString& nome, const QString& endereco)) \
    OPERACAO(QDateTime, DoObterDataMudancaSBUsuario, ()) \
    OPERACAO(QDateTime, DoObterDataSB, ()) \
    OPERACAO(void, DoObterMFAdicional, (QString& mfAdicional)) \
    OPERACAO(void, DoObterMarca, (QString& marca)) \
    OPERACAO(void, DoObterModelo, (QString& modelo)) \
    OPERACAO(void, DoObterTipo, (QString& tipo)) \
    OPERACAO(void, DoObterNumeroCOO, (QString& coo)) \
    OPERACAO(void, DoObterNumeroSerie, (QString& numeroSerie)) \
    OPERACAO(void, DoObterNumeroSerieMFD, (QString& numeroSerie)) \
    OPERACAO(void, DoObterNumeroECF, (QString& numero)) \
    OPERACAO(void, DoObterNumeroLoja, (QString& numero)) \
    OPERACAO(void, DoObterVersaoFirmware, (QString& versao)) \
    OPERACAO(void, DoObterNumeroUsuario, (QString& numero)) \
    OPERACAO(void, DoObterCodigoNacionalECF, (QString& codigo)) \
    OPERACAO(void, DoObterNumeroCCF, (QVariant& ccf)) \
    OPERACAO(void, DoObterNumeroCDC, (QVariant& cdc)) \
    OPERACAO(void, DoObterNumeroCRG, (QVariant& crg)) \
    OPERACAO(void, DoObterNumeroCNF, (QVariant& cnf)) \
    OPERACAO(void, DoObterNumeroCRZ, (QString& crz)) \
    OPERACAO(void, DoObterNumeroCRO, (QString& cro)) \
    OPERACAO(double, DoObterGT, ()) \
    OPERACAO(bool, DoVerificarRZPendente, ()) \
    OPERACAO(QDateTime, DoObterDataHoraECF, ()) \
    OPERACAO(QDateTime, DoObterDataMovimento, ()) \
    OPERACAO(bool, DoVerificarLigada, ()) \
    OPERACAO(TFlagsFiscais, DoObterStatus, ()) \
    OPERACAO(TFlagsFiscais, DoObterFlagsFiscais, ()) \
    /* A new record filled by the driver. */ \
    OPERACAO(void, DoObterDadosUltimaRZ, (IDadosUltimaRZPtr& dados)) \
    OPERACAO(QDateTime, DoObterDataHoraUltimaRZ, ()) \
    OPERACAO(double, DoObterVendaBruta, ()) \
    OPERACAO(double, DoObterTotalSangrias, ()) \
    OPERACAO(double, DoObterTotalSuprimentos, ()) \
    OPERACAO(double, DoObterSubtotalCupom, ()) \
    OPERACAO(void, DoDownloadSB, ()) \
    OPERACAO(void, DoObterVersaoSB, (QString& versao)) \
    /* A new list filled by the driver. */ \
    OPERACAO(void, DoLerMeiosPgto, (IMeiosPgtoPtr& meios)) \
    OPERACAO(void, DoObterCOOInicialFinal, (QString& cooInicial, QString& cooFinal)) \
    OPERACAO(void, DoLerAliquotas, (TDoubleArray& aliquotas)) \
    OPERACAO(TDocumentoAberto, DoObterDocumentoAtual, ()) \
    OPERACAO(bool, DoVerificarDocumentoCancelavel, ()) \
    OPERACAO(void, DoAbrirGaveta, ()) \
    OPERACAO(bool, DoVerificarGavetaAberta, ()) \
    OPERACAO(bool, DoPossuiGuilhotina, ()) \
    OPERACAO(void, DoAcionarGuilhotina, ()) \
    OPERACAO(void, DoProgramarFormasPgto, (const TFormasPgtoEcfArray& formas)) \
    OPERACAO(void, DoProgramarLinhasEntreCupons, (int linhas)) \
    /* The opening of the fiscal day with its opening cash supply. */ \
    OPERACAO(void, DoAbrirDia, (const QString& formaPgto, double valor)) \
    OPERACAO(void, DoGerarEspelhoMFDData, (QString& arquivo, const QDateTime& dataInicial, \
        const QDateTime& dataFinal, const QString& usuario)) \
    OPERACAO(void, DoGerarEspelhoMFDCOO, (QString& arquivo, const QString& cooInicial, const QString& cooFinal, \
        const QString& usuario)) \
    OPERACAO(void, DoGerarArquivoMFDData, (QString& arquivo, const QDateTime& dataInicial, \
        const QDateTime& dataFinal, const QString& usuario, quint8 tipo, quint8 opcao)) \
    OPERACAO(void, DoGerarArquivoMFDCOO, (QString& arquivo, const QString& inicial, const QString& final, \
        const QString& usuario, quint8 tipo)) \
    OPERACAO(void, DoDownloadMF, (const QString& arquivo)) \
    /* The fourteen values go to the maker's library as they come; no IECF operation calls it. */ \
    OPERACAO(void, DoGerarIdentificacaoPAFECF, (const QVariantList& valores)) \
    /* The full path where the maker's library writes that file. */ \
    OPERACAO(void, DoObterNomeArquivoRelatorio, (TArquivoRelatorio tipo, QString& arquivo)) \
    /* Stored in the maker library's own settings. */ \
    OPERACAO(void, DoConfigurarPortaSerial, (const QString& porta, const QString& velocidade)) \
    /* Bematech 4, Daruma 13, Elgin 14. */ \
    OPERACAO(int, DoObterCodigoFabricante, ()) \
    OPERACAO(void, DoObterNomeFabricante, (QString& nome)) \
    OPERACAO(void, DoObterDescricaoDriver, (QString& descricao))

// Every IECF operation as a template: the hourglass where the printer may take long, a debug line
// before and after, the state of the open coupon, and one driver operation in between. A driver
// derives from it, overrides the driver operations over its maker's library and binds the library
// in its constructor (after this one); its destructor releases the library.
//
// A driver operation that fails passes its exception on unchanged: the line after is not written,
// the state steps after the call are not made, and the cursor goes back to the default.
//
// A negative index to AbrirRelatorioGerencial raises EArgumentoInvalido before anything else
// happens; AcionarGuilhotina does nothing, and logs nothing, on a printer without a cutter.
class TCustomECF : public IECF {
public:
    TCustomECF();
    ~TCustomECF() override;
    TCustomECF(const TCustomECF&) = delete;
    TCustomECF& operator=(const TCustomECF&) = delete;

    // Raises "Impossivel carregar função %s" when the library has no entry of that name.
    static void VerificarFuncao(const void* endereco, const QString& nome);

    bool GetExibirAvisos() const override { return ExibirAvisos; }
    int GetContadorItens() const override { return ContadorItens; }
    void SetExibirAvisos(bool valor) override { ExibirAvisos = valor; }
    void SetPerguntarRepetirFormasPgto(bool valor) override { PerguntarRepetirFormasPgto = valor; }
    bool GetConsumidorIdentificado() const override { return ConsumidorIdentificado; }
    bool GetPerguntarRepetirFormasPgto() const override { return PerguntarRepetirFormasPgto; }
    bool GetPerguntarRepetir() const override { return PerguntarRepetir; }
    qint64 GetDadoAuxiliar() const override { return DadoAuxiliar; }
    void SetPerguntarRepetir(bool valor) override { PerguntarRepetir = valor; }
    void SetDadoAuxiliar(qint64 valor) override { DadoAuxiliar = valor; }
    bool GetModoTEF() const override { return ModoTEF; }

    ECF_OPERACOES(ECF_OPERACAO_SOBRESCRITA)

protected:
    ECF_OPERACOES_DRIVER(ECF_OPERACAO_ABSTRATA)
    // A driver without the reversal leaves it: EAbstractError.
    virtual void DoEstornarVinculado(const QString& texto1, const QString& texto2, const QString& texto3,
                                     const QString& texto4, const QString& texto5, const QString& texto6,
                                     const QString& texto7);
    // No driver writes it: EAbstractError.
    virtual void DoRecebimentoNaoFiscal(const QString& texto1, const QString& texto2, double valor);
    // These two switch ModoTEF; a driver calls them from its own.
    virtual void DoEntrarModoTEF();
    virtual void DoSairModoTEF();

    // The debug lines; the text is only made when the logger writes debug events.
    bool DebugAtivo() const { return Logger && Logger->GetLevel() >= TLogLevel::Debug; }
    void LogDebug(const QString& texto) const
    {
        if (DebugAtivo())
            Logger->Debug(texto);
    }
    template <class... TArgs>
    void LogDebug(const QString& formato, const TArgs&... argumentos) const
    {
        if (DebugAtivo())
            Logger->Debug(formato, QVariantList{QVariant(argumentos)...});
    }

    bool ConsumidorIdentificado = false;
    // The printer's warnings are shown while this is true and ModoTEF is false.
    bool ExibirAvisos = true;
    // On a printer error the drivers ask whether to repeat the command instead of raising EECFError.
    bool PerguntarRepetir = false;
    // The keyboard is locked for a card payment.
    bool ModoTEF = false;
    bool ExibirAvisosAnterior = false;
    int ContadorItens = 0;
    ILoggerPtr Logger;
    bool PerguntarRepetirFormasPgto = false;
    qint64 DadoAuxiliar = 0;
};
