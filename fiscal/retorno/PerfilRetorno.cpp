/*
 * Builds the two makers' profiles that steer the return checker and the reading of the last Z
 * reduction. Each profile is created on the first call of its function and then shared by
 * reference for the rest of the run.
 */
#include "fiscal/retorno/PerfilRetorno.h"

namespace {

// The profiles take these strings when they are created, so their first use has to come after this
// file's globals are initialised.
const QString kComunicacao = QStringLiteral("Erro de Comunicação com a ECF");
const QString kParametroInvalido = QStringLiteral("Parâmetro Inválido");
const QString kAliquota = QStringLiteral("Alíquota não programada");
const QString kPorta = QStringLiteral("Erro ao Abrir a Porta de Comunicação");

TPerfilRetorno CriarBematech()
{
    TPerfilRetorno perfil;
    perfil.Fabricante = QStringLiteral("Bematech");
    // 0 is an error here, not success; a code outside the table, such as 1, passes.
    perfil.ErrosRetorno = {
        {0, kComunicacao},
        {-1, QStringLiteral("Erro de Execução na Função")},
        {-2, kParametroInvalido},
        {-3, kAliquota},
        {-4, QStringLiteral("O arquivo de inicialização BemaFI32.ini não foi encontrado")},
        {-5, kPorta},
        {-6, QStringLiteral("Impressora desligada ou desconectada")},
        {-19, QStringLiteral("Parâmetro diferentes")},
        {-24, QStringLiteral("Forma de pagamento não programada.")},
    };
    // The last-error query and the tolerant Z amounts keep their default, false.
    perfil.ST2ComandoNaoExecutado = true;
    perfil.FormatoST3Desconhecido = QStringLiteral("Erro desconhecido (Bematech): %d");
    return perfil;
}

TPerfilRetorno CriarElgin()
{
    TPerfilRetorno perfil;
    perfil.Fabricante = QStringLiteral("Elgin");
    // -1, -6 and -19 are not listed, so for this maker they pass the return code check.
    perfil.ErrosRetorno = {
        {0, kComunicacao},
        {-2, kParametroInvalido},
        {-3, kAliquota},
        {-4, QStringLiteral("O arquivo de inicialização Elgin.ini não foi encontrado")},
        {-5, kPorta},
        {-24, QStringLiteral("Forma de pagamento não programada")},
        {-50, QStringLiteral("Número de série inválido")},
    };
    // ST2ComandoNaoExecutado stays false, so bit 0 of ST2 raises nothing.
    perfil.FormatoST3Desconhecido = QStringLiteral("Erro desconhecido (Elgin): %d");
    perfil.ConsultaUltimoErro = true;
    perfil.ZTolerante = true;
    return perfil;
}

}  // namespace

const TPerfilRetorno& PerfilBematech()
{
    // One instance for the whole run, so the reference a TChecadorRetorno keeps stays valid.
    static const TPerfilRetorno perfil = CriarBematech();
    return perfil;
}

const TPerfilRetorno& PerfilElgin()
{
    static const TPerfilRetorno perfil = CriarElgin();
    return perfil;
}
