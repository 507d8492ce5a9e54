#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "fiscal/framework/DadosUltimaRZ.h"
#include "fiscal/framework/MeiosPgto.h"

// Tax kind of a sold item.
enum TTributacaoItem : quint8 {
    ttICMS = 0,           // taxed at the ICMS rate given by its index
    ttNaoIncidencia = 1,  // "NN"
    ttIsento = 2,         // "II"
    ttSubstituicao = 3,   // "FF"
    ttISS = 4,            // service taxed at the ISS rate given by its index ("S" and the index)
};

// Discount or surcharge, by value or in percent.
enum TDescontoAcrescimo : quint8 {
    daDescontoValor = 0,        // "D$"
    daDescontoPercentual = 1,   // "D%"
    daAcrescimoValor = 2,       // "A$"
    daAcrescimoPercentual = 3,  // "A%"
};

// The document open in the printer.
enum TDocumentoAberto : quint8 {
    docNenhum = 0,
    docCupomFiscal = 1,
    docRecebimentoNaoFiscal = 2,
    docVinculado = 3,
    docRelatorioGerencial = 4,
};

// The report files the maker's library writes.
enum TArquivoRelatorio : quint8 {
    arqLeituraX = 0,
    arqRetorno1 = 1,
    arqRetorno2 = 2,
    arqEspelhoMFD = 3,
    arqMFData = 4,
    arqMFDData = 5,
    arqTDMData = 6,
};

// Fiscal flags: the bits every driver shares; the others are the driver's own.
using TFlagsFiscais = quint32;
constexpr TFlagsFiscais flgImpressoraDesligada = 2;  // only ObterStatus sets it
constexpr TFlagsFiscais flgCupomAberto = 4;
constexpr TFlagsFiscais flgGavetaAberta = 512;
constexpr TFlagsFiscais flgRZPendente = 2048;

using TDoubleArray = QList<double>;

// The consumer of a coupon. The drivers send the name cut to its first 30 characters.
class IDadosConsumidor {
public:
    virtual ~IDadosConsumidor() = default;
    virtual QString CPF() const = 0;  // CPF or CNPJ
    virtual QString Nome() const = 0;
    virtual QString Endereco() const = 0;
    virtual void SetNome(const QString& valor) = 0;
};
using IDadosConsumidorPtr = std::shared_ptr<IDadosConsumidor>;

// The operations of IECF, one entry each: OPERACAO(return type, name, (parameters)). IECF declares
// them abstract (ECF_OPERACAO_ABSTRATA); TCustomECF writes every one (ECF_OPERACAO_SOBRESCRITA).
#define ECF_OPERACOES(OPERACAO) \
    OPERACAO(int, ObterCodigoFabricante, ()) \
    OPERACAO(void, ObterNomeFabricante, (QString& nome)) \
    OPERACAO(void, ObterDescricaoDriver, (QString& descricao)) \
    OPERACAO(void, AbrirPortaSerial, (const QString& porta)) \
    OPERACAO(void, FecharPortaSerial, ()) \
    OPERACAO(void, AbrirCupom, (const IDadosConsumidorPtr& consumidor, QString& coo)) \
    /* The last argument is accepted and not passed on: the driver always receives false. */ \
    OPERACAO(void, VenderItem, (const QString& codigo, const QString& descricao, TTributacaoItem tributacao, \
        int aliquota, double quantidade, const QString& unidade, double precoUnitario, \
        TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao)) \
    OPERACAO(void, VenderItemCodAliquota, (const QString& codigo, const QString& descricao, \
        TTributacaoItem tributacao, const QString& aliquota, double quantidade, const QString& unidade, \
        double precoUnitario, TDescontoAcrescimo tipoDescontoAcrescimo, double valorDescontoAcrescimo, bool opcao)) \
    OPERACAO(void, CancelarItem, (int item)) \
    OPERACAO(void, CancelarUltimoItem, ()) \
    OPERACAO(void, CancelarCupom, ()) \
    OPERACAO(void, EstornarVinculado, (const QString& texto1, const QString& texto2, const QString& texto3, \
        const QString& texto4, const QString& texto5, const QString& texto6, const QString& texto7)) \
    OPERACAO(void, AplicarDescontoAcrescimoItem, (int item, TDescontoAcrescimo tipo, double valor)) \
    OPERACAO(void, EfetuarPagamento, (const QString& formaPgto, double valor, const QString& descricaoAdicional)) \
    OPERACAO(void, TotalizarCupom, (TDescontoAcrescimo tipo, double valor)) \
    OPERACAO(void, FecharCupom, (const QString& mensagem)) \
    OPERACAO(void, EstornarPagamento, (const QString& formaOrigem, const QString& formaDestino, double valor)) \
    OPERACAO(void, LeituraX, (bool viaSerial)) \
    OPERACAO(void, ReducaoZ, ()) \
    OPERACAO(void, ReducaoZAjusteRelogio, (const QDateTime& dataHora)) \
    OPERACAO(void, LeituraMFData, (bool completa, bool viaSerial, const QDateTime& dataInicial, \
        const QDateTime& dataFinal)) \
    OPERACAO(void, LeituraMFReducao, (const QString& reducaoInicial, const QString& reducaoFinal, bool completa, \
        bool viaSerial)) \
    OPERACAO(void, Sangria, (double valor, const QString& observacao)) \
    OPERACAO(void, Suprimento, (const QString& formaPgto, double valor)) \
    OPERACAO(void, AbrirRelatorioGerencial, (int indice)) \
    /* Sends the text in blocks of five lines. */ \
    OPERACAO(void, ImprimirRelatorioGerencial, (const QString& texto)) \
    OPERACAO(void, FecharRelatorioGerencial, ()) \
    OPERACAO(void, AbrirComprovanteVinculado, (const QString& formaPgto, int numeroParcelas, double valor, \
        const QString& coo)) \
    OPERACAO(void, ImprimirComprovanteVinculado, (const QString& texto)) \
    OPERACAO(void, FecharComprovanteVinculado, ()) \
    OPERACAO(void, SegundaViaComprovanteVinculado, ()) \
    OPERACAO(void, RecebimentoNaoFiscal, (const QString& texto1, const QString& texto2, double valor)) \
    OPERACAO(void, AbrirRecebimentoNaoFiscal, (const QString& cpf, const QString& nome, const QString& endereco)) \
    OPERACAO(void, EfetuarRecebimentoNaoFiscal, (int indice, double valor)) \
    OPERACAO(void, IniciarFechamentoRecebimento, (TDescontoAcrescimo tipo, double valor)) \
    OPERACAO(void, EfetuarPagamentoRecebimento, (const QString& formaPgto, double valor, const QString& mensagem, \
        const QString& complemento)) \
    OPERACAO(void, FecharRecebimentoNaoFiscal, (const QString& mensagem)) \
    OPERACAO(void, CancelarRecebimentoNaoFiscal, (const QString& cpf, const QString& nome, \
        const QString& endereco)) \
    OPERACAO(QDateTime, ObterDataMudancaSBUsuario, ()) \
    OPERACAO(QDateTime, ObterDataSB, ()) \
    OPERACAO(void, ObterMFAdicional, (QString& mfAdicional)) \
    OPERACAO(void, ObterMarca, (QString& marca)) \
    OPERACAO(void, ObterModelo, (QString& modelo)) \
    OPERACAO(void, ObterTipo, (QString& tipo)) \
    OPERACAO(void, ObterNumeroCOO, (QString& coo)) \
    OPERACAO(void, ObterNumeroSerie, (QString& numeroSerie)) \
    OPERACAO(void, ObterNumeroSerieMFD, (QString& numeroSerie)) \
    OPERACAO(void, ObterNumeroECF, (QString& numero)) \
    OPERACAO(void, ObterNumeroLoja, (QString& numero)) \
    OPERACAO(void, ObterVersaoFirmware, (QString& versao)) \
    OPERACAO(void, ObterNumeroUsuario, (QString& numero)) \
    OPERACAO(void, ObterCodigoNacionalECF, (QString& codigo)) \
    OPERACAO(void, ObterNumeroCCF, (QVariant& ccf)) \
    OPERACAO(void, ObterNumeroCDC, (QVariant& cdc)) \
    OPERACAO(void, ObterNumeroCRG, (QVariant& crg)) \
    OPERACAO(void, ObterNumeroCNF, (QVariant& cnf)) \
    OPERACAO(void, ObterNumeroCRZ, (QString& crz)) \
    OPERACAO(void, ObterNumeroCRO, (QString& cro)) \
    OPERACAO(double, ObterGT, ()) \
    OPERACAO(bool, VerificarRZPendente, ()) \
    OPERACAO(QDateTime, ObterDataHoraECF, ()) \
    OPERACAO(QDateTime, ObterDataMovimento, ()) \
    OPERACAO(bool, VerificarLigada, ()) \
    /* The fiscal flags, with flgImpressoraDesligada when the printer is off. */ \
    OPERACAO(TFlagsFiscais, ObterStatus, ()) \
    OPERACAO(TFlagsFiscais, ObterFlagsFiscais, ()) \
    OPERACAO(void, ObterDadosUltimaRZ, (IDadosUltimaRZPtr& dados)) \
    OPERACAO(QDateTime, ObterDataHoraUltimaRZ, ()) \
    OPERACAO(double, ObterVendaBruta, ()) \
    OPERACAO(double, ObterTotalSangrias, ()) \
    OPERACAO(double, ObterTotalSuprimentos, ()) \
    OPERACAO(double, ObterSubtotalCupom, ()) \
    OPERACAO(void, DownloadSB, ()) \
    OPERACAO(void, ObterVersaoSB, (QString& versao)) \
    OPERACAO(void, LerMeiosPgto, (IMeiosPgtoPtr& meios)) \
    OPERACAO(void, ObterCOOInicialFinal, (QString& cooInicial, QString& cooFinal)) \
    OPERACAO(void, LerAliquotas, (TDoubleArray& aliquotas)) \
    OPERACAO(TDocumentoAberto, ObterDocumentoAtual, ()) \
    OPERACAO(bool, VerificarDocumentoCancelavel, ()) \
    OPERACAO(void, AbrirGaveta, ()) \
    OPERACAO(bool, VerificarGavetaAberta, ()) \
    OPERACAO(bool, PossuiGuilhotina, ()) \
    OPERACAO(void, AcionarGuilhotina, ()) \
    OPERACAO(void, ProgramarFormasPgto, (const TFormasPgtoEcfArray& formas)) \
    OPERACAO(void, ProgramarLinhasEntreCupons, (int linhas)) \
    OPERACAO(void, AbrirDia, (const QString& formaPgto, double valor)) \
    OPERACAO(void, EntrarModoTEF, ()) \
    OPERACAO(void, SairModoTEF, ()) \
    OPERACAO(void, GerarEspelhoMFDData, (QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal, \
        const QString& usuario)) \
    OPERACAO(void, GerarEspelhoMFDCOO, (QString& arquivo, const QString& cooInicial, const QString& cooFinal, \
        const QString& usuario)) \
    /* tipo: 0 MF, 1 MFD, 2 TDM. */ \
    OPERACAO(void, GerarArquivoMFDData, (QString& arquivo, const QDateTime& dataInicial, const QDateTime& dataFinal, \
        const QString& usuario, quint8 tipo, quint8 opcao)) \
    /* tipo: 0 MF by CRZ range, 1 MFD by COO range. */ \
    OPERACAO(void, GerarArquivoMFDCOO, (QString& arquivo, const QString& inicial, const QString& final, \
        const QString& usuario, quint8 tipo)) \
    OPERACAO(void, DownloadMF, (const QString& arquivo)) \
    OPERACAO(void, ObterNomeArquivoRelatorio, (TArquivoRelatorio tipo, QString& arquivo)) \
    /* Closes whatever document the printer has open. */ \
    OPERACAO(void, FecharDocumentoAnterior, ()) \
    OPERACAO(void, ConfigurarPortaSerial, (const QString& porta, const QString& velocidade))

#define ECF_OPERACAO_ABSTRATA(tipo, nome, parametros) virtual tipo nome parametros = 0;
#define ECF_OPERACAO_SOBRESCRITA(tipo, nome, parametros) tipo nome parametros override;

// The one interface through which the program drives any fiscal printer. Money is in reais, texts
// are the program's; every operation runs on the main thread.
class IECF {
public:
    virtual ~IECF() = default;

    virtual bool GetExibirAvisos() const = 0;
    virtual int GetContadorItens() const = 0;
    virtual void SetExibirAvisos(bool valor) = 0;
    virtual void SetPerguntarRepetirFormasPgto(bool valor) = 0;
    virtual bool GetConsumidorIdentificado() const = 0;
    virtual bool GetPerguntarRepetirFormasPgto() const = 0;
    virtual bool GetPerguntarRepetir() const = 0;
    virtual qint64 GetDadoAuxiliar() const = 0;
    virtual void SetPerguntarRepetir(bool valor) = 0;
    virtual void SetDadoAuxiliar(qint64 valor) = 0;
    virtual bool GetModoTEF() const = 0;

    ECF_OPERACOES(ECF_OPERACAO_ABSTRATA)
};
using IECFPtr = std::shared_ptr<IECF>;
