/*
 * Decides whether a library call succeeded and throws EECFError when it did not. The return code
 * is looked up in the maker's table first; then the status bytes are read through the driver and
 * tested in the order ACK, ST1, ST2, ST3, so the first error found is the one reported. Checar
 * does just that, while ChecarComRepeticao adds the maker's last-error query, the exit from TEF
 * mode and the retry question. The profile and the source are held by reference and must outlive
 * the checker.
 */
#include "fiscal/retorno/ChecadorRetorno.h"

#include <QMessageBox>
#include <cstddef>

#include "fiscal/framework/ECFError.h"
#include "fiscal/retorno/TabelaST3.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalSeam.h"

namespace {

constexpr int kAck = 6;
constexpr int kNak = 21;

struct TBitErro {
    int Bit;
    const char16_t* Texto;
};

// The text of the first bit of the table set in valor, in the table's order; empty when none is.
template <std::size_t N>
QString PrimeiroErro(int valor, const TBitErro (&bits)[N])
{
    // Table order is priority: when several bits are set, only the first match is reported.
    for (const TBitErro& erro : bits)
        if (valor & erro.Bit)
            return QString::fromUtf16(erro.Texto);
    return QString();
}

}  // namespace

TChecadorRetorno::TChecadorRetorno(const TPerfilRetorno& perfil, IFonteStatus& fonte)
    : perfil_(perfil), fonte_(fonte)
{
}

void TChecadorRetorno::AnalisarRetorno(int retorno) const
{
    const auto erro = perfil_.ErrosRetorno.find(retorno);
    if (erro != perfil_.ErrosRetorno.end())
        throw EECFError(erro->second);
}

void TChecadorRetorno::AnalisarStatus()
{
    // Cleared before the read so that a byte the source does not write cannot keep the value of an
    // earlier command; ST3 is not asked for in the short read.
    ACK = 0;
    ST1 = 0;
    ST2 = 0;
    ST3 = 0;
    fonte_.LerStatus(RetornoEstendido, ACK, ST1, ST2, ST3);
    if (ACK == kNak)
        throw EECFError(QStringLiteral("A Impressora retornou NAK."));
    // An answer that is neither ACK nor NAK, 0 included, ends the check here without judging the
    // status bytes.
    if (ACK != kAck)
        return;
    AnalisarST1(ST1);
    AnalisarST2(ST2);
    if (RetornoEstendido)
        AnalisarST3(ST3);
}

void TChecadorRetorno::AnalisarST1(int st1) const
{
    // Bit 6 (paper near its end) and bit 1 (coupon open) are no errors.
    static const TBitErro bits[] = {
        {128, u": Fim de Papel"},
        {32, u": Erro no relógio da impressora"},
        {16, u": Impressora em erro"},
        {8, u": Comando não iniciado com ESC"},
        {4, u": Comando Inexistente"},
        {1, u": Nº de Parâmetros Inválidos"},
    };
    // The message starts with the whole byte, not the bit: 132 (128 + 4) gives "132: Fim de
    // Papel".
    const QString texto = PrimeiroErro(st1, bits);
    if (!texto.isEmpty())
        throw EECFError(QString::number(st1) + texto);
}

void TChecadorRetorno::AnalisarST2(int st2) const
{
    static const TBitErro bits[] = {
        {128, u"Tipo de parâmetro do método inválido"},
        {64, u"Memória fiscal cheia"},
        {32, u"Erro na memória RAM"},
        {16, u"Alíquota não programada"},
        {8, u"Capacidade de alíquotas esgotada"},
        {4, u"Cancelamento não permitido"},
        {2, u"CNPJ/IE não programados"},
    };
    const QString texto = PrimeiroErro(st2, bits);
    if (!texto.isEmpty())
        throw EECFError(texto);
    // Reached only when no bit of the table is set, so a specific cause wins over this general
    // message.
    if ((st2 & 1) && perfil_.ST2ComandoNaoExecutado)
        throw EECFError(QStringLiteral("Comando não Executado"));
}

void TChecadorRetorno::AnalisarST3(int st3) const
{
    if (st3 == 0)
        return;
    QString mensagem;
    if (MensagemST3(st3, mensagem))
        throw EECFError(st3, mensagem);
    // Both ST3 errors carry the code in the exception as well as in the text.
    throw EECFError(st3, Format(perfil_.FormatoST3Desconhecido, {st3}));
}

void TChecadorRetorno::Checar(int retorno)
{
    AnalisarRetorno(retorno);
    AnalisarStatus();
}

void TChecadorRetorno::ConsultarUltimoErro()
{
    int codigo = 0;
    QString texto;
    fonte_.LerUltimoErro(codigo, texto);
    // Zero and negative codes count as no error and let the check go on.
    if (codigo > 0)
        throw EECFError(codigo, Trim(texto));
}

void TChecadorRetorno::Verificar(int retorno)
{
    // Asked before the return code is judged, so the library's own text is reported in preference
    // to the table's message.
    if (perfil_.ConsultaUltimoErro)
        ConsultarUltimoErro();
    AnalisarRetorno(retorno);
    AnalisarStatus();
}

bool TChecadorRetorno::ChecarComRepeticao(const QString& operacao, int retorno)
{
    // Without the question the error goes on to the caller unchanged, after TEF mode is left if it
    // was active.
    if (!fonte_.PerguntarRepetir()) {
        try {
            Verificar(retorno);
        } catch (const EECFError&) {
            if (fonte_.ModoTEF())
                fonte_.SairModoTEF();
            throw;
        }
        return false;
    }
    try {
        Verificar(retorno);
        return false;
    } catch (const EECFError& erro) {
        fonte_.SairModoTEF();
        TMessageRequest pergunta;
        pergunta.Title = QStringLiteral("Erro ECF");
        pergunta.Text = Format(QStringLiteral("Ocorreu um erro ao tentar %s:\r\n%s\r\nDeseja tentar novamente?"),
                               {operacao, erro.Message()});
        pergunta.Icon = QMessageBox::Critical;
        pergunta.Buttons = QMessageBox::Yes | QMessageBox::No;
        // On true the caller must make the library call again and bring its new return code here.
        if (ShowMessageBox(pergunta) == QMessageBox::Yes)
            return true;
    }
    // Reached only after an error answered with anything but Yes. Abort throws, which is why no
    // value is returned.
    Abort();
}
