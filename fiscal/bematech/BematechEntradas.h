/*
 * Lists, by name and parameter types, the functions the driver needs from three printer libraries,
 * and turns each list into a type of its own. The lists are macros that produce nothing until
 * ENTRADA and DE_NOVO are supplied, so one list can serve several expansions. ENTRADA carries a
 * name and its parameter types; DE_NOVO carries only the name, for four bemafi32 entries already
 * listed with ENTRADA. The order of the rows is the binding order, so a new row's place matters.
 * Since uncalled entries are bound without types, a bare name does not prove that the function
 * takes no arguments: add its types before calling it.
 */
#pragma once

#include "fiscal/framework/EntradasEcf.h"

// The binding list of bemafi32, in binding order. The entries the driver never calls are bound
// without arguments: they only have to exist, a missing one stops the loading.
#define BEMAFI32_ENTRADAS(ENTRADA, DE_NOVO) \
    ENTRADA(Bematech_FI_AbrePortaSerial) \
    ENTRADA(Bematech_FI_FechaPortaSerial) \
    ENTRADA(Bematech_FI_AbreCupom) \
    ENTRADA(Bematech_FI_AbreCupomMFD, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_VendeItem, const char*, const char*, const char*, const char*, const char*, int, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_VendeItemDepartamento) \
    ENTRADA(Bematech_FI_FechaCupomResumido) \
    ENTRADA(Bematech_FI_IniciaFechamentoCupom, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_EfetuaFormaPagamento, const char*, const char*) \
    ENTRADA(Bematech_FI_EfetuaFormaPagamentoDescricaoForma) \
    ENTRADA(Bematech_FI_TerminaFechamentoCupom, const char*) \
    ENTRADA(Bematech_FI_FechaCupom) \
    ENTRADA(Bematech_FI_CancelaItemAnterior) \
    ENTRADA(Bematech_FI_CancelaItemGenerico, const char*) \
    ENTRADA(Bematech_FI_CancelaCupom) \
    ENTRADA(Bematech_FI_AumentaDescricaoItem) \
    ENTRADA(Bematech_FI_UsaUnidadeMedida) \
    ENTRADA(Bematech_FI_EstornoFormasPagamento, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_AcrescimoDescontoItemMFD, const char*, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_AbreComprovanteNaoFiscalVinculado, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_UsaComprovanteNaoFiscalVinculado, const char*) \
    ENTRADA(Bematech_FI_FechaComprovanteNaoFiscalVinculado) \
    ENTRADA(Bematech_FI_SegundaViaNaoFiscalVinculadoMFD) \
    ENTRADA(Bematech_FI_RelatorioGerencial) \
    ENTRADA(Bematech_FI_FechaRelatorioGerencial) \
    ENTRADA(Bematech_FI_AbreRelatorioGerencialMFD, const char*) \
    ENTRADA(Bematech_FI_UsaRelatorioGerencialMFD, const char*) \
    ENTRADA(Bematech_FI_UsaRelatorioGerencialMFDTEF) \
    ENTRADA(Bematech_FI_RecebimentoNaoFiscal) \
    ENTRADA(Bematech_FI_Sangria, const char*) \
    ENTRADA(Bematech_FI_Suprimento, const char*, const char*) \
    ENTRADA(Bematech_FI_AbreRecebimentoNaoFiscalMFD, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_EfetuaFormaPagamentoMFD, const char*, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_IniciaFechamentoRecebimentoNaoFiscalMFD, const char*, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_EfetuaRecebimentoNaoFiscalMFD, const char*, const char*) \
    ENTRADA(Bematech_FI_FechaRecebimentoNaoFiscalMFD, const char*) \
    ENTRADA(Bematech_FI_CancelaRecebimentoNaoFiscalMFD, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_LeituraX) \
    ENTRADA(Bematech_FI_LeituraXSerial) \
    ENTRADA(Bematech_FI_ReducaoZ, const char*, const char*) \
    ENTRADA(Bematech_FI_LeituraMemoriaFiscalData) \
    ENTRADA(Bematech_FI_LeituraMemoriaFiscalReducao) \
    ENTRADA(Bematech_FI_LeituraMemoriaFiscalSerialData) \
    ENTRADA(Bematech_FI_LeituraMemoriaFiscalSerialReducao) \
    ENTRADA(Bematech_FI_LeituraMemoriaFiscalDataMFD, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_LeituraMemoriaFiscalReducaoMFD, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_LeituraMemoriaFiscalSerialDataMFD, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_LeituraMemoriaFiscalSerialReducaoMFD, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_DataMovimentoUltimaReducaoMFD) \
    ENTRADA(Bematech_FI_Autenticacao) \
    ENTRADA(Bematech_FI_VerificaEstadoGaveta, int*) \
    ENTRADA(Bematech_FI_AcionaGaveta) \
    ENTRADA(Bematech_FI_AcionaGuilhotinaMFD, int) \
    ENTRADA(Bematech_FI_AvancaPapelAcionaGuilhotinaMFD) \
    ENTRADA(Bematech_FI_AberturaDoDia, const char*, const char*) \
    ENTRADA(Bematech_FI_ImprimeConfiguracoesImpressora) \
    ENTRADA(Bematech_FI_NumeroSerie) \
    ENTRADA(Bematech_FI_MarcaModeloTipoImpressoraMFD, char*, char*, char*) \
    ENTRADA(Bematech_FI_DataHoraGravacaoUsuarioSWBasicoMFAdicional, char*, char*, char*) \
    ENTRADA(Bematech_FI_NumeroSerieMFD, char*) \
    ENTRADA(Bematech_FI_ProgramaAliquota) \
    ENTRADA(Bematech_FI_NomeiaTotalizadorNaoSujeitoIcms) \
    ENTRADA(Bematech_FI_NomeiaRelatorioMeiosDePagamento) \
    ENTRADA(Bematech_FI_AbreRelatorioMeiosPagamento) \
    ENTRADA(Bematech_FI_UsaRelatorioMeiosPagamento) \
    ENTRADA(Bematech_FI_FechaRelatorioMeiosPagamento) \
    ENTRADA(Bematech_FI_ProgramaArredondamento) \
    ENTRADA(Bematech_FI_ProgramaTruncamento) \
    ENTRADA(Bematech_FI_LinhasEntreCupons, int) \
    ENTRADA(Bematech_FI_EspacoEntreLinhas) \
    ENTRADA(Bematech_FI_ProgramaHorarioVerao) \
    ENTRADA(Bematech_FI_VerificaImpressoraLigada) \
    ENTRADA(Bematech_FI_VerificaTotalizadoresParciais, char*) \
    ENTRADA(Bematech_FI_VerificaModoOperacao) \
    ENTRADA(Bematech_FI_VerificaTotalizadoresNaoFiscais) \
    ENTRADA(Bematech_FI_VerificaTruncamento) \
    ENTRADA(Bematech_FI_VerificaAliquotasIss) \
    ENTRADA(Bematech_FI_VerificaIndiceAliquotasIss, char*) \
    ENTRADA(Bematech_FI_VerificaRecebimentoNaoFiscal) \
    ENTRADA(Bematech_FI_VerificaReducaoZAutomatica) \
    ENTRADA(Bematech_FI_VerificaTipoImpressora, int*) \
    ENTRADA(Bematech_FI_VerificaFormasPagamento) \
    ENTRADA(Bematech_FI_VerificaEpromConectada) \
    ENTRADA(Bematech_FI_VerificaEstadoImpressora, int*, int*, int*) \
    ENTRADA(Bematech_FI_ClicheProprietario) \
    ENTRADA(Bematech_FI_NumeroCaixa, char*) \
    ENTRADA(Bematech_FI_NumeroLoja, char*) \
    ENTRADA(Bematech_FI_VersaoFirmware, char*) \
    ENTRADA(Bematech_FI_VersaoFirmwareMFD, char*) \
    ENTRADA(Bematech_FI_CGC_IE) \
    ENTRADA(Bematech_FI_NumeroCupom, char*) \
    ENTRADA(Bematech_FI_MinutosImprimindo) \
    ENTRADA(Bematech_FI_MinutosLigada) \
    ENTRADA(Bematech_FI_NumeroSubstituicoesProprietario, char*) \
    ENTRADA(Bematech_FI_NumeroIntervencoes, char*) \
    ENTRADA(Bematech_FI_NumeroReducoes, char*) \
    ENTRADA(Bematech_FI_NumeroCuponsCancelados) \
    ENTRADA(Bematech_FI_NumeroOperacoesNaoFiscais, char*) \
    ENTRADA(Bematech_FI_DataHoraImpressora, char*, char*) \
    ENTRADA(Bematech_FI_DataHoraReducao, char*, char*) \
    ENTRADA(Bematech_FI_DataMovimento, char*) \
    ENTRADA(Bematech_FI_ContadoresTotalizadoresNaoFiscais) \
    ENTRADA(Bematech_FI_ContadorComprovantesCreditoMFD, char*) \
    ENTRADA(Bematech_FI_ContadorRelatoriosGerenciaisMFD, char*) \
    ENTRADA(Bematech_FI_ContadorCupomFiscalMFD, char*) \
    ENTRADA(Bematech_FI_GrandeTotal, char*) \
    ENTRADA(Bematech_FI_GrandeTotalCriptografado) \
    ENTRADA(Bematech_FI_Descontos) \
    ENTRADA(Bematech_FI_Acrescimos) \
    ENTRADA(Bematech_FI_Cancelamentos) \
    ENTRADA(Bematech_FI_DadosUltimaReducao) \
    ENTRADA(Bematech_FI_DadosUltimaReducaoMFD, char*) \
    ENTRADA(Bematech_FI_InicioFimGTsMFD) \
    ENTRADA(Bematech_FI_InicioFimCOOsMFD, char*, char*) \
    ENTRADA(Bematech_FI_SubTotal, char*) \
    ENTRADA(Bematech_FI_RetornoAliquotas, char*) \
    ENTRADA(Bematech_FI_ValorPagoUltimoCupom) \
    ENTRADA(Bematech_FI_ValorFormaPagamento) \
    ENTRADA(Bematech_FI_ValorTotalizadorNaoFiscal) \
    ENTRADA(Bematech_FI_VendaBruta, char*) \
    ENTRADA(Bematech_FI_DownloadSB, const char*) \
    ENTRADA(Bematech_FI_VerificaFormasPagamentoMFD, char*) \
    ENTRADA(Bematech_FI_VerificaZPendente, char*) \
    ENTRADA(Bematech_FI_StatusEstendidoMFD, int*) \
    ENTRADA(Bematech_FI_UltimoItemVendido) \
    ENTRADA(Bematech_FI_FlagsFiscais, int*) \
    ENTRADA(Bematech_FI_SimboloMoeda) \
    ENTRADA(Bematech_FI_RetornoImpressora, int*, int*, int*) \
    ENTRADA(Bematech_FI_RetornoImpressoraMFD, int*, int*, int*, int*) \
    ENTRADA(Bematech_FI_HabilitaDesabilitaRetornoEstendidoMFD, const char*) \
    ENTRADA(Bematech_FI_ModeloImpressora) \
    ENTRADA(Bematech_FI_ProgramaFormaPagamentoMFD, const char*, const char*) \
    ENTRADA(Bematech_FI_EspelhoMFD, const char*, const char*, const char*, const char*, const char*, const char*, const char*) \
    ENTRADA(Bematech_FI_ArquivoMFD, const char*, const char*, const char*, const char*, const char*, int, const char*, const char*, int) \
    ENTRADA(Bematech_FI_NomeiaRelatorioIdentificacaoPAFECF) \
    ENTRADA(Bematech_FI_IdentificacaoPAFECF, const char*, const char*, const char*, const char*, const char*, \
            const char*, const char*, const char*, const char*, const char*, const char*, const char*, \
            const char*, const char*) \
    ENTRADA(Bematech_FI_DownloadMF) \
    ENTRADA(Bematech_FI_DownloadMFD) \
    ENTRADA(Bematech_FI_FormatoDadosMFD) \
    ENTRADA(Bematech_FI_IniciaModoTEF) \
    ENTRADA(Bematech_FI_FinalizaModoTEF) \
    ENTRADA(Bematech_FI_UsaComprovanteNaoFiscalVinculadoTEF, const char*) \
    ENTRADA(Bematech_FI_RelatorioGerencialTEF) \
    ENTRADA(Bematech_FI_EstornoNaoFiscalVinculadoPosteriorMFD, const char*, const char*, const char*, const char*, const char*, const char*, const char*) \
    DE_NOVO(Bematech_FI_VerificaTotalizadoresNaoFiscais) \
    DE_NOVO(Bematech_FI_ContadorComprovantesCreditoMFD) \
    DE_NOVO(Bematech_FI_ContadorRelatoriosGerenciaisMFD) \
    DE_NOVO(Bematech_FI_Cancelamentos)

// sign_bema: the signing keys of the MFD files, two buffers of 256 characters; nonzero on success.
#define SIGN_BEMA_ENTRADAS(ENTRADA, DE_NOVO) ENTRADA(genkkey, char*, char*)

// bemamfd2: bound, never called.
#define BEMAMFD2_ENTRADAS(ENTRADA, DE_NOVO) ENTRADA(BemaGeraRegistrosTipoE)

// Each list is passed by its bare name: a function-like macro without parentheses stays
// unexpanded, so ECF_DEFINIR_ENTRADAS can apply it to its own ENTRADA and DE_NOVO. That is why the
// two short lists also take DE_NOVO without using it: all three need the same shape. With genkkey,
// for instance, ENTRADA receives the name and then two char* types. The compiler cannot compare
// these types with the library, so a wrong one builds and fails only in the call. Inside a list
// every row but the last needs its backslash, and a // comment there would swallow the rows after
// it.
ECF_DEFINIR_ENTRADAS(TEntradasBemafi32, BEMAFI32_ENTRADAS)
ECF_DEFINIR_ENTRADAS(TEntradasSignBema, SIGN_BEMA_ENTRADAS)
ECF_DEFINIR_ENTRADAS(TEntradasBemamfd2, BEMAMFD2_ENTRADAS)
