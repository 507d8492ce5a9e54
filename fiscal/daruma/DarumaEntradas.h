/*
 * Lists the library entries as one macro table that is expanded wherever something has to be
 * generated per entry, so a name and its argument types are written only once. Each row calls the
 * macro passed in as ENTRADA with the entry's name first and its argument types after it; the last
 * line of the file hands the table to the framework, which builds TEntradasDaruma from it. Rows
 * follow one another through backslashes, so a new row needs the row before it to end in one, and
 * a // comment between rows would swallow the rest of the table.
 */
#pragma once

#include "fiscal/framework/EntradasEcf.h"

// The Daruma library's entries the driver binds, in binding order; every one must exist in the
// library. The entries the driver calls carry their argument types; the others are bound only to
// make sure the library is whole, and are declared without arguments: one of them needs its real
// argument list here before the driver may call it.
#define DARUMA_ENTRADAS(ENTRADA, DE_NOVO) \
    ENTRADA(iCFAbrir_ECF_Daruma, const char*, const char*, const char*) \
    ENTRADA(iCFAbrirPadrao_ECF_Daruma) \
    ENTRADA(iCFVender_ECF_Daruma, const char*, const char*, const char*, const char*, const char*, const char*, const char*, const char*) \
    ENTRADA(iCFVenderSemDesc_ECF_Daruma) \
    ENTRADA(iCFVenderResumido_ECF_Daruma) \
    ENTRADA(iCFLancarAcrescimoItem_ECF_Daruma, const char*, const char*, const char*) \
    ENTRADA(iCFLancarDescontoItem_ECF_Daruma, const char*, const char*, const char*) \
    ENTRADA(iCFLancarAcrescimoUltimoItem_ECF_Daruma) \
    ENTRADA(iCFLancarDescontoUltimoItem_ECF_Daruma) \
    ENTRADA(iCFCancelarItem_ECF_Daruma, const char*) \
    ENTRADA(iCFCancelarUltimoItem_ECF_Daruma) \
    ENTRADA(iCFCancelarItemParcial_ECF_Daruma) \
    ENTRADA(iCFCancelarUltimoItemParcial_ECF_Daruma) \
    ENTRADA(iCFCancelarDescontoItem_ECF_Daruma) \
    ENTRADA(iCFCancelarDescontoUltimoItem_ECF_Daruma) \
    ENTRADA(iCFCancelarAcrescimoItem_ECF_Daruma) \
    ENTRADA(iCFCancelarAcrescimoUltimoItem_ECF_Daruma) \
    ENTRADA(iCFTotalizarCupom_ECF_Daruma, const char*, const char*) \
    ENTRADA(iCFTotalizarCupomPadrao_ECF_Daruma) \
    ENTRADA(iCFCancelarDescontoSubtotal_ECF_Daruma) \
    ENTRADA(iCFEfetuarPagamentoPadrao_ECF_Daruma) \
    ENTRADA(iCFEfetuarPagamentoFormatado_ECF_Daruma, const char*, const char*) \
    ENTRADA(iCFEfetuarPagamento_ECF_Daruma) \
    ENTRADA(iCFEncerrar_ECF_Daruma, const char*, const char*) \
    ENTRADA(iCFEncerrarPadrao_ECF_Daruma) \
    ENTRADA(iCFEncerrarConfigMsg_ECF_Daruma) \
    ENTRADA(iCFEncerrarResumido_ECF_Daruma) \
    ENTRADA(iCFEmitirCupomAdicional_ECF_Daruma) \
    ENTRADA(iCFCancelar_ECF_Daruma) \
    ENTRADA(iCFIdentificarConsumidor_ECF_Daruma) \
    ENTRADA(rCMEfetuarCalculo_ECF_Daruma) \
    ENTRADA(iEstornarPagamento_ECF_Daruma, const char*, const char*, const char*, const char*) \
    ENTRADA(iCCDAbrir_ECF_Daruma) \
    ENTRADA(iCCDAbrirSimplificado_ECF_Daruma, const char*, const char*, const char*, const char*) \
    ENTRADA(iCCDAbrirPadrao_ECF_Daruma) \
    ENTRADA(iCCDImprimirTexto_ECF_Daruma, const char*) \
    ENTRADA(iCCDImprimirArquivo_ECF_Daruma) \
    ENTRADA(iCCDFechar_ECF_Daruma) \
    ENTRADA(iCCDSegundaVia_ECF_Daruma) \
    ENTRADA(iCCDEstornarPadrao_ECF_Daruma) \
    ENTRADA(iCCDEstornar_ECF_Daruma, const char*, const char*, const char*, const char*) \
    ENTRADA(iTEF_ImprimirResposta_ECF_Daruma) \
    ENTRADA(iTEF_ImprimirRespostaCartao_ECF_Daruma) \
    ENTRADA(iTEF_Fechar_ECF_Daruma) \
    ENTRADA(eTEF_EsperarArquivo_ECF_Daruma) \
    ENTRADA(eTEF_TravarTeclado_ECF_Daruma, int) \
    ENTRADA(eTEF_SetarFoco_ECF_Daruma) \
    ENTRADA(iCNFAbrir_ECF_Daruma, const char*, const char*, const char*) \
    ENTRADA(iCNFAbrirPadrao_ECF_Daruma) \
    ENTRADA(iCNFReceber_ECF_Daruma) \
    ENTRADA(iCNFReceberSemDesc_ECF_Daruma, const char*, const char*) \
    ENTRADA(iCNFCancelarItem_ECF_Daruma) \
    ENTRADA(iCNFCancelarUltimoItem_ECF_Daruma) \
    ENTRADA(iCNFCancelarAcrescimoItem_ECF_Daruma) \
    ENTRADA(iCNFCancelarAcrescimoUltimoItem_ECF_Daruma) \
    ENTRADA(iCNFCancelarDescontoItem_ECF_Daruma) \
    ENTRADA(iCNFCancelarDescontoUltimoItem_ECF_Daruma) \
    ENTRADA(iCNFTotalizarComprovante_ECF_Daruma) \
    ENTRADA(iCNFTotalizarComprovantePadrao_ECF_Daruma) \
    ENTRADA(iCNFCancelarAcrescimoSubtotal_ECF_Daruma) \
    ENTRADA(iCNFCancelarDescontoSubtotal_ECF_Daruma) \
    ENTRADA(iCNFEfetuarPagamento_ECF_Daruma, const char*, const char*, const char*) \
    ENTRADA(iCNFEfetuarPagamentoFormatado_ECF_Daruma) \
    ENTRADA(iCNFEfetuarPagamentoPadrao_ECF_Daruma) \
    ENTRADA(iCNFEncerrar_ECF_Daruma, const char*) \
    ENTRADA(iCNFEncerrarPadrao_ECF_Daruma) \
    ENTRADA(iCNFCancelar_ECF_Daruma) \
    ENTRADA(iRGAbrir_ECF_Daruma, const char*) \
    ENTRADA(iRGAbrirIndice_ECF_Daruma) \
    ENTRADA(iRGAbrirPadrao_ECF_Daruma) \
    ENTRADA(iRGImprimirTexto_ECF_Daruma, const char*) \
    ENTRADA(iRGFechar_ECF_Daruma) \
    ENTRADA(iCFBPAbrir_ECF_Daruma) \
    ENTRADA(iCFBPVender_ECF_Daruma) \
    ENTRADA(confCFBPProgramarUF_ECF_Daruma) \
    ENTRADA(iLeituraX_ECF_Daruma) \
    ENTRADA(rLeituraX_ECF_Daruma) \
    ENTRADA(rLeituraXCustomizada_ECF_Daruma) \
    ENTRADA(iReducaoZ_ECF_Daruma, const char*, const char*) \
    ENTRADA(iSangriaPadrao_ECF_Daruma) \
    ENTRADA(iSangria_ECF_Daruma, const char*, const char*) \
    ENTRADA(iSuprimentoPadrao_ECF_Daruma) \
    ENTRADA(iSuprimento_ECF_Daruma, const char*, const char*) \
    ENTRADA(iMFLerSerial_ECF_Daruma, const char*, const char*) \
    ENTRADA(iMFLer_ECF_Daruma, const char*, const char*) \
    ENTRADA(confCadastrarPadrao_ECF_Daruma) \
    ENTRADA(confCadastrar_ECF_Daruma, const char*, const char*, const char*) \
    ENTRADA(confHabilitarHorarioVerao_ECF_Daruma) \
    ENTRADA(confDesabilitarHorarioVerao_ECF_Daruma) \
    ENTRADA(confProgramarOperador_ECF_Daruma) \
    ENTRADA(confProgramarIDLoja_ECF_Daruma) \
    ENTRADA(confProgramarAvancoPapel_ECF_Daruma) \
    ENTRADA(confHabilitarModoPreVenda_ECF_Daruma) \
    ENTRADA(confDesabilitarModoPreVenda_ECF_Daruma) \
    ENTRADA(rRetornarInformacao_ECF_Daruma, const char*, char*) \
    ENTRADA(rLerAliquotas_ECF_Daruma, char*) \
    ENTRADA(rLerMeiosPagto_ECF_Daruma, char*) \
    ENTRADA(rLerRG_ECF_Daruma) \
    ENTRADA(rLerCNF_ECF_Daruma) \
    ENTRADA(rLerDecimais_ECF_Daruma) \
    ENTRADA(rLerDecimaisInt_ECF_Daruma) \
    ENTRADA(rLerDecimaisStr_ECF_Daruma) \
    ENTRADA(rDataHoraImpressora_ECF_Daruma, char*, char*) \
    ENTRADA(rVerificarImpressoraLigada_ECF_Daruma) \
    ENTRADA(rVerificarReducaoZ_ECF_Daruma, char*) \
    ENTRADA(rRetornarDadosReducaoZ_ECF_Daruma, char*) \
    ENTRADA(rStatusImpressoraBinario_ECF_Daruma, char*) \
    ENTRADA(rStatusImpressora_ECF_Daruma, char*) \
    ENTRADA(rInfoEstentida_ECF_Daruma) \
    ENTRADA(rInfoEstentida1_ECF_Daruma) \
    ENTRADA(rInfoEstentida2_ECF_Daruma) \
    ENTRADA(rInfoEstentida3_ECF_Daruma) \
    ENTRADA(rInfoEstentida4_ECF_Daruma) \
    ENTRADA(rInfoEstentida5_ECF_Daruma) \
    ENTRADA(rStatusUltimoCmd_ECF_Daruma) \
    ENTRADA(rStatusUltimoCmdInt_ECF_Daruma, int*, int*) \
    ENTRADA(rStatusUltimoCmdStr_ECF_Daruma) \
    ENTRADA(rCFVerificarStatus_ECF_Daruma) \
    ENTRADA(rCFVerificarStatusInt_ECF_Daruma) \
    ENTRADA(rCFVerificarStatusStr_ECF_Daruma) \
    ENTRADA(rCFSaldoAPagar_ECF_Daruma) \
    ENTRADA(rCFSubTotal_ECF_Daruma, char*) \
    ENTRADA(eAbrirGaveta_ECF_Daruma) \
    ENTRADA(rStatusGaveta_ECF_Daruma, int*) \
    ENTRADA(eAcionarGuilhotina_ECF_Daruma, const char*) \
    ENTRADA(iImprimirCodigoBarras_ECF_Daruma) \
    ENTRADA(regCFCupomAdicional_ECF_Daruma) \
    ENTRADA(regCFCupomAdicionalDllConfig_ECF_Daruma) \
    ENTRADA(regCFCupomAdicionalDllTitulo_ECF_Daruma) \
    ENTRADA(regCFCupomMania_ECF_Daruma) \
    ENTRADA(regCFFormaPgto_ECF_Daruma) \
    ENTRADA(regCFMensagemPromocional_ECF_Daruma) \
    ENTRADA(regCFQuantidade_ECF_Daruma) \
    ENTRADA(regCFTamanhoMinimoDescricao_ECF_Daruma) \
    ENTRADA(regCFTipoDescAcresc_ECF_Daruma) \
    ENTRADA(regCFUnidadeMedida_ECF_Daruma) \
    ENTRADA(regCFValorDescAcresc_ECF_Daruma) \
    ENTRADA(regCCDDocOrigem_ECF_Daruma) \
    ENTRADA(regCCDFormaPgto_ECF_Daruma) \
    ENTRADA(regCCDLinhasTEF_ECF_Daruma) \
    ENTRADA(regCCDParcelas_ECF_Daruma) \
    ENTRADA(regCCDValor_ECF_Daruma) \
    ENTRADA(regChequeXLinha1_ECF_Daruma) \
    ENTRADA(regChequeXLinha2_ECF_Daruma) \
    ENTRADA(regChequeXLinha3_ECF_Daruma) \
    ENTRADA(regChequeYLinha1_ECF_Daruma) \
    ENTRADA(regChequeYLinha2_ECF_Daruma) \
    ENTRADA(regChequeYLinha3_ECF_Daruma) \
    ENTRADA(regCompatibilidadeStatusFuncao_ECF_Daruma) \
    ENTRADA(regSintegra_ECF_Daruma) \
    ENTRADA(regAlterarValor_Daruma, const char*, const char*) \
    ENTRADA(regRetornaValorChave_DarumaFramework) \
    ENTRADA(regRetornaValorChave, const char*, const char*, char*) \
    ENTRADA(regLogin_Daruma) \
    ENTRADA(regLogin) \
    ENTRADA(regECFAguardarImpressao_ECF_Daruma) \
    ENTRADA(regECFArquivoLeituraX_ECF_Daruma) \
    ENTRADA(regECFAuditoria_ECF_Daruma) \
    ENTRADA(regECFCaracterSeparador_ECF_Daruma) \
    ENTRADA(regECFMaxFechamentoAutomatico_ECF_Daruma) \
    ENTRADA(rGerarMFD_ECF_Daruma) \
    ENTRADA(rGerarMF_ECF_Daruma) \
    ENTRADA(rGerarEspelhoMFD_ECF_Daruma, const char*, const char*, const char*) \
    ENTRADA(rGerarRelatorio_ECF_Daruma, const char*, const char*, const char*, const char*) \
    ENTRADA(rGerarRelatorioOffline_ECF_Daruma) \
    ENTRADA(rEfetuarDownloadMFD_ECF_Daruma) \
    ENTRADA(rEfetuarDownloadMF_ECF_Daruma, const char*) \
    ENTRADA(rEfetuarDownloadTDM_ECF_Daruma) \
    ENTRADA(rAssinarRSA_ECF_Daruma) \
    ENTRADA(rCalcularMD5_ECF_Daruma) \
    ENTRADA(rRetornarNumeroSerieCodificado_ECF_Daruma) \
    ENTRADA(rVerificarNumeroSerieCodificado_ECF_Daruma) \
    ENTRADA(rRetornarGTCodificado_ECF_Daruma) \
    ENTRADA(rVerificarGTCodificado_ECF_Daruma) \
    ENTRADA(rCodigoModeloFiscal_ECF_Daruma) \
    ENTRADA(eAguardarCompactacao_ECF_Daruma) \
    ENTRADA(eEnviarComando_ECF_Daruma) \
    ENTRADA(eRetornarAviso_ECF_Daruma) \
    ENTRADA(eRetornarErro_ECF_Daruma) \
    ENTRADA(eDefinirProduto_Daruma) \
    ENTRADA(eDefinirModoRegistro_Daruma) \
    ENTRADA(eVerificarVersaoDLL_Daruma) \
    ENTRADA(eVerificarVersaoDLL) \
    ENTRADA(eInterpretarErro_ECF_Daruma, int, char*) \
    ENTRADA(eInterpretarAviso_ECF_Daruma, int, char*) \
    ENTRADA(eInterpretarRetorno_ECF_Daruma, int, char*)

// The table goes in by name, without parentheses, so it is expanded inside the framework's macro
// and not here. In a row, const char* marks text handed to the library and plain char* or int* a
// place it can write to: rRetornarInformacao_ECF_Daruma takes one text and one buffer,
// rStatusUltimoCmdInt_ECF_Daruma two integers. A row such as rLerAliquotas_ECF_Daruma, with a lone
// char*, passes no length, so the caller must bring a buffer big enough for the longest answer.
// The table cannot check its types against the library: a wrong type or count here still compiles,
// and the call then passes the wrong arguments.
ECF_DEFINIR_ENTRADAS(TEntradasDaruma, DARUMA_ENTRADAS)
