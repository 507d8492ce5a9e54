#pragma once

#include "core/logger/ILogger.h"
#include "fiscal/framework/IECF.h"

// Every IECF operation as a template: the hourglass where the printer may take long, a debug line
// before and after, the state of the open coupon, and one driver operation in between. A driver
// derives from it, overrides the driver operations over its maker's library and binds the library
// in its constructor (after this one); its destructor releases the library.
//
// A driver operation that fails passes its exception on unchanged: the line after is not written,
// the state steps after the call are not made, and the cursor goes back to the default.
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
    int ObterCodigoFabricante() override;
    void ObterNomeFabricante(QString& nome) override;
    void ObterDescricaoDriver(QString& descricao) override;
    void AbrirPortaSerial(const QString& porta) override;
    void FecharPortaSerial() override;
    void AbrirCupom(const IDadosConsumidorPtr& consumidor, QString& coo) override;
    void VenderItem(const QString& codigo, const QString& descricao, TTributacaoItem tributacao, int aliquota,
                    double quantidade, const QString& unidade, double precoUnitario,
                    TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao) override;
    void VenderItemCodAliquota(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
                               const QString& aliquota, double quantidade, const QString& unidade,
                               double precoUnitario, TDescontoAcrescimo tipoDescontoAcrescimo,
                               double valorDescontoAcrescimo, bool opcao) override;
    void CancelarItem(int item) override;
    void CancelarUltimoItem() override;
    void CancelarCupom() override;
    void EstornarVinculado(const QString& texto1, const QString& texto2, const QString& texto3,
                           const QString& texto4, const QString& texto5, const QString& texto6,
                           const QString& texto7) override;
    void AplicarDescontoAcrescimoItem(int item, TDescontoAcrescimo tipo, double valor) override;
    void EfetuarPagamento(const QString& formaPgto, double valor, const QString& descricaoAdicional) override;
    void TotalizarCupom(TDescontoAcrescimo tipo, double valor) override;
    void FecharCupom(const QString& mensagem) override;
    void EstornarPagamento(const QString& formaOrigem, const QString& formaDestino, double valor) override;
    void LeituraX(bool viaSerial) override;
    void ReducaoZ() override;
    void ReducaoZAjusteRelogio(const QDateTime& dataHora) override;
    void LeituraMFData(bool completa, bool viaSerial, const QDateTime& dataInicial,
                       const QDateTime& dataFinal) override;
    void LeituraMFReducao(const QString& reducaoInicial, const QString& reducaoFinal, bool completa,
                          bool viaSerial) override;
    void Sangria(double valor, const QString& observacao) override;
    void Suprimento(const QString& formaPgto, double valor) override;
    // A negative index raises EArgumentoInvalido before anything else happens.
    void AbrirRelatorioGerencial(int indice) override;
    void ImprimirRelatorioGerencial(const QString& texto) override;
    void FecharRelatorioGerencial() override;
    void AbrirComprovanteVinculado(const QString& formaPgto, int numeroParcelas, double valor,
                                   const QString& coo) override;
    void ImprimirComprovanteVinculado(const QString& texto) override;
    void FecharComprovanteVinculado() override;
    void SegundaViaComprovanteVinculado() override;
    void RecebimentoNaoFiscal(const QString& texto1, const QString& texto2, double valor) override;
    void AbrirRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco) override;
    void EfetuarRecebimentoNaoFiscal(int indice, double valor) override;
    void IniciarFechamentoRecebimento(TDescontoAcrescimo tipo, double valor) override;
    void EfetuarPagamentoRecebimento(const QString& formaPgto, double valor, const QString& mensagem,
                                     const QString& complemento) override;
    void FecharRecebimentoNaoFiscal(const QString& mensagem) override;
    void CancelarRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco) override;
    QDateTime ObterDataMudancaSBUsuario() override;
    QDateTime ObterDataSB() override;
    void ObterMFAdicional(QString& mfAdicional) override;
    void ObterMarca(QString& marca) override;
    void ObterModelo(QString& modelo) override;
    void ObterTipo(QString& tipo) override;
    void ObterNumeroCOO(QString& coo) override;
    void ObterNumeroSerie(QString& numeroSerie) override;
    void ObterNumeroSerieMFD(QString& numeroSerie) override;
    void ObterNumeroECF(QString& numero) override;
    void ObterNumeroLoja(QString& numero) override;
    void ObterVersaoFirmware(QString& versao) override;
    void ObterNumeroUsuario(QString& numero) override;
    void ObterCodigoNacionalECF(QString& codigo) override;
    void ObterNumeroCCF(QVariant& ccf) override;
    void ObterNumeroCDC(QVariant& cdc) override;
    void ObterNumeroCRG(QVariant& crg) override;
    void ObterNumeroCNF(QVariant& cnf) override;
    void ObterNumeroCRZ(QString& crz) override;
    void ObterNumeroCRO(QString& cro) override;
    double ObterGT() override;
    bool VerificarRZPendente() override;
    QDateTime ObterDataHoraECF() override;
    QDateTime ObterDataMovimento() override;
    bool VerificarLigada() override;
    TFlagsFiscais ObterStatus() override;
    TFlagsFiscais ObterFlagsFiscais() override;
    void ObterDadosUltimaRZ(IDadosUltimaRZPtr& dados) override;
    QDateTime ObterDataHoraUltimaRZ() override;
    double ObterVendaBruta() override;
    double ObterTotalSangrias() override;
    double ObterTotalSuprimentos() override;
    double ObterSubtotalCupom() override;
    void DownloadSB() override;
    void ObterVersaoSB(QString& versao) override;
    void LerMeiosPgto(IMeiosPgtoPtr& meios) override;
    void ObterCOOInicialFinal(QString& cooInicial, QString& cooFinal) override;
    void LerAliquotas(TDoubleArray& aliquotas) override;
    TDocumentoAberto ObterDocumentoAtual() override;
    bool VerificarDocumentoCancelavel() override;
    void AbrirGaveta() override;
    bool VerificarGavetaAberta() override;
    bool PossuiGuilhotina() override;
    // Nothing happens, and nothing is logged, on a printer without a cutter.
    void AcionarGuilhotina() override;
    void ProgramarFormasPgto(const TFormasPgtoEcfArray& formas) override;
    void ProgramarLinhasEntreCupons(int linhas) override;
    void AbrirDia(const QString& formaPgto, double valor) override;
    void EntrarModoTEF() override;
    void SairModoTEF() override;
    void GerarEspelhoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                             const QString& usuario) override;
    void GerarEspelhoMFDCOO(QString& arquivo, const QString& cooInicial, const QString& cooFinal,
                            const QString& usuario) override;
    void GerarArquivoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                             const QString& usuario, quint8 tipo, quint8 opcao) override;
    void GerarArquivoMFDCOO(QString& arquivo, const QString& inicial, const QString& final,
                            const QString& usuario, quint8 tipo) override;
    void DownloadMF(const QString& arquivo) override;
    void ObterNomeArquivoRelatorio(TArquivoRelatorio tipo, QString& arquivo) override;
    bool GetPerguntarRepetir() const override { return PerguntarRepetir; }
    qint64 GetDadoAuxiliar() const override { return DadoAuxiliar; }
    void SetPerguntarRepetir(bool valor) override { PerguntarRepetir = valor; }
    void SetDadoAuxiliar(qint64 valor) override { DadoAuxiliar = valor; }
    void FecharDocumentoAnterior() override;
    bool GetModoTEF() const override { return ModoTEF; }
    void ConfigurarPortaSerial(const QString& porta, const QString& velocidade) override;

protected:
    // The driver operations, in the order every driver writes them.
    virtual void DoAbrirPortaSerial(const QString& porta) = 0;
    virtual void DoFecharPortaSerial() = 0;
    // Opens the coupon, then reads its COO through ObterNumeroCOO.
    virtual void DoAbrirCupom(const IDadosConsumidorPtr& consumidor, QString& coo) = 0;
    virtual void DoVenderItem(const QString& codigo, const QString& descricao, TTributacaoItem tributacao,
                              int aliquota, double quantidade, const QString& unidade, double precoUnitario,
                              TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo,
                              bool opcao) = 0;
    // aliquota is the rate code (for the service kind, the code after "S").
    virtual void DoVenderItemCodAliquota(const QString& codigo, const QString& descricao,
                                         TTributacaoItem tributacao, const QString& aliquota, double quantidade,
                                         const QString& unidade, double precoUnitario,
                                         TDescontoAcrescimo tipoDescontoAcrescimo,
                                         double valorDescontoAcrescimo, bool opcao) = 0;
    virtual void DoCancelarItem(int item) = 0;
    virtual void DoCancelarCupom() = 0;
    // A driver without the reversal leaves it: EAbstractError.
    virtual void DoEstornarVinculado(const QString& texto1, const QString& texto2, const QString& texto3,
                                     const QString& texto4, const QString& texto5, const QString& texto6,
                                     const QString& texto7);
    virtual void DoDescontoAcrescimoItem(int item, TDescontoAcrescimo tipo, double valor) = 0;
    virtual void DoEfetuarPagamento(const QString& formaPgto, double valor, const QString& descricaoAdicional) = 0;
    virtual void DoTotalizarCupom(TDescontoAcrescimo tipo, double valor) = 0;
    virtual void DoFecharCupom(const QString& mensagem) = 0;
    virtual void DoEstornarPagamento(const QString& formaOrigem, const QString& formaDestino, double valor) = 0;
    virtual void DoLeituraX(bool viaSerial) = 0;
    // The current date and time go with the command.
    virtual void DoReducaoZ() = 0;
    virtual void DoReducaoZAjusteRelogio(const QDateTime& dataHora) = 0;
    virtual void DoLeituraMFData(bool completa, bool viaSerial, const QDateTime& dataInicial,
                                 const QDateTime& dataFinal) = 0;
    virtual void DoLeituraMFReducao(const QString& reducaoInicial, const QString& reducaoFinal, bool completa,
                                    bool viaSerial) = 0;
    virtual void DoSangria(double valor, const QString& observacao) = 0;
    virtual void DoSuprimento(const QString& formaPgto, double valor) = 0;
    virtual void DoAbrirRelatorioGerencial(int indice) = 0;
    // One block of at most five lines, each ended by CR LF.
    virtual void DoImprimirTextoGerencial(const QString& texto) = 0;
    virtual void DoFecharRelatorioGerencial() = 0;
    // coo: the COO of the coupon the voucher belongs to.
    virtual void DoAbrirVinculado(const QString& formaPgto, int numeroParcelas, double valor, const QString& coo) = 0;
    virtual void DoImprimirTextoVinculado(const QString& texto) = 0;
    virtual void DoFecharVinculado() = 0;
    virtual void DoSegundaViaVinculado() = 0;
    // No driver writes it: EAbstractError.
    virtual void DoRecebimentoNaoFiscal(const QString& texto1, const QString& texto2, double valor);
    virtual void DoAbrirRecebimentoNaoFiscal(const QString& cpf, const QString& nome, const QString& endereco) = 0;
    // indice: the non-fiscal totalizer.
    virtual void DoEfetuarRecebimentoNaoFiscal(int indice, double valor) = 0;
    virtual void DoIniciarFechamentoRecebimento(TDescontoAcrescimo tipo, double valor) = 0;
    virtual void DoEfetuarPagamentoRecebimento(const QString& formaPgto, double valor, const QString& mensagem,
                                               const QString& complemento) = 0;
    virtual void DoFecharRecebimento(const QString& mensagem) = 0;
    virtual void DoCancelarRecebimento(const QString& cpf, const QString& nome, const QString& endereco) = 0;
    virtual QDateTime DoObterDataMudancaSBUsuario() = 0;
    virtual QDateTime DoObterDataSB() = 0;
    virtual void DoObterMFAdicional(QString& mfAdicional) = 0;
    virtual void DoObterMarca(QString& marca) = 0;
    virtual void DoObterModelo(QString& modelo) = 0;
    virtual void DoObterTipo(QString& tipo) = 0;
    virtual void DoObterNumeroCOO(QString& coo) = 0;
    virtual void DoObterNumeroSerie(QString& numeroSerie) = 0;
    virtual void DoObterNumeroSerieMFD(QString& numeroSerie) = 0;
    virtual void DoObterNumeroECF(QString& numero) = 0;
    virtual void DoObterNumeroLoja(QString& numero) = 0;
    virtual void DoObterVersaoFirmware(QString& versao) = 0;
    virtual void DoObterNumeroUsuario(QString& numero) = 0;
    virtual void DoObterCodigoNacionalECF(QString& codigo) = 0;
    virtual void DoObterNumeroCCF(QVariant& ccf) = 0;
    virtual void DoObterNumeroCDC(QVariant& cdc) = 0;
    virtual void DoObterNumeroCRG(QVariant& crg) = 0;
    virtual void DoObterNumeroCNF(QVariant& cnf) = 0;
    virtual void DoObterNumeroCRZ(QString& crz) = 0;
    virtual void DoObterNumeroCRO(QString& cro) = 0;
    virtual double DoObterGT() = 0;
    virtual bool DoVerificarRZPendente() = 0;
    virtual QDateTime DoObterDataHoraECF() = 0;
    virtual QDateTime DoObterDataMovimento() = 0;
    virtual bool DoVerificarLigada() = 0;
    virtual TFlagsFiscais DoObterStatus() = 0;
    virtual TFlagsFiscais DoObterFlagsFiscais() = 0;
    // A new record filled by the driver.
    virtual void DoObterDadosUltimaRZ(IDadosUltimaRZPtr& dados) = 0;
    virtual QDateTime DoObterDataHoraUltimaRZ() = 0;
    virtual double DoObterVendaBruta() = 0;
    virtual double DoObterTotalSangrias() = 0;
    virtual double DoObterTotalSuprimentos() = 0;
    virtual double DoObterSubtotalCupom() = 0;
    virtual void DoDownloadSB() = 0;
    virtual void DoObterVersaoSB(QString& versao) = 0;
    // A new list filled by the driver.
    virtual void DoLerMeiosPgto(IMeiosPgtoPtr& meios) = 0;
    virtual void DoObterCOOInicialFinal(QString& cooInicial, QString& cooFinal) = 0;
    virtual void DoLerAliquotas(TDoubleArray& aliquotas) = 0;
    virtual TDocumentoAberto DoObterDocumentoAtual() = 0;
    virtual bool DoVerificarDocumentoCancelavel() = 0;
    virtual void DoAbrirGaveta() = 0;
    virtual bool DoVerificarGavetaAberta() = 0;
    virtual bool DoPossuiGuilhotina() = 0;
    virtual void DoAcionarGuilhotina() = 0;
    virtual void DoProgramarFormasPgto(const TFormasPgtoEcfArray& formas) = 0;
    virtual void DoProgramarLinhasEntreCupons(int linhas) = 0;
    // The opening of the fiscal day with its opening cash supply.
    virtual void DoAbrirDia(const QString& formaPgto, double valor) = 0;
    // These two switch ModoTEF; a driver calls them from its own.
    virtual void DoEntrarModoTEF();
    virtual void DoSairModoTEF();
    virtual void DoGerarEspelhoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                       const QString& usuario) = 0;
    virtual void DoGerarEspelhoMFDCOO(QString& arquivo, const QString& cooInicial, const QString& cooFinal,
                                      const QString& usuario) = 0;
    virtual void DoGerarArquivoMFDData(QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal,
                                       const QString& usuario, quint8 tipo, quint8 opcao) = 0;
    virtual void DoGerarArquivoMFDCOO(QString& arquivo, const QString& inicial, const QString& final,
                                      const QString& usuario, quint8 tipo) = 0;
    virtual void DoDownloadMF(const QString& arquivo) = 0;
    // The fourteen values go to the maker's library as they come; no IECF operation calls it.
    virtual void DoGerarIdentificacaoPAFECF(const QVariantList& valores) = 0;
    // The full path where the maker's library writes that file.
    virtual void DoObterNomeArquivoRelatorio(TArquivoRelatorio tipo, QString& arquivo) = 0;
    // Stored in the maker library's own settings.
    virtual void DoConfigurarPortaSerial(const QString& porta, const QString& velocidade) = 0;
    // Bematech 4, Daruma 13, Elgin 14.
    virtual int DoObterCodigoFabricante() = 0;
    virtual void DoObterNomeFabricante(QString& nome) = 0;
    virtual void DoObterDescricaoDriver(QString& descricao) = 0;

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
