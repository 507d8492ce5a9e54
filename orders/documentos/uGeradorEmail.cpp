/*
 * Builds the HTML body of an order's e-mail by filling a template with values from a bundle. The
 * factory picks a generator by order kind; its Generate names a template file and a built-in copy,
 * and Gerar chooses between the two, finds the tags and asks TagHandler for the text of each.
 * TagHandler reads the bundle that the constructor insists on. The template folder is one setting
 * shared by all generators and read again at each Gerar.
 */
#include "orders/documentos/uGeradorEmail.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <utility>

#include "core/errors/Errors.h"
#include "core/text/TString.h"
#include "core/text/kwFunc.h"
#include "orders/documentos/uModelosEmail.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Returned by reference so that SetPastaModelos can replace the value in place; while it is empty,
// Gerar uses the program's folder.
QString& PastaModelos()
{
    static QString pasta;
    return pasta;
}

QString Html(const QString& texto) { return texto.toHtmlEscaped(); }

// Four decimal places as the currency keeps them, shown with the currency's two.
QString Moeda(double valor)
{
    // 2.34567 becomes 23456.7, is rounded to 23457 and comes back as 2.3457; only then does
    // FormatNumber reduce it to the decimals shown.
    const double moeda = std::round(valor * 10000.0) / 10000.0;
    return FormatSettings().CurrencyString + u' ' + FormatNumber(moeda, FormatSettings().CurrencyDecimals);
}

}  // namespace

TCustomGeradorEmail::TCustomGeradorEmail(IBundlePtr bundle) : bundle_(std::move(bundle))
{
    // Tests the member, not the parameter, which was already moved from in the initialiser list.
    if (!bundle_)
        throw EValidationError(QStringLiteral("Nenhum parametro (Bundle) foi informado para formatação do email. "
                                              "Entre em contato com a Brevant"));
}

QString TCustomGeradorEmail::SetPastaModelos(const QString& pasta)
{
    // The old folder is handed back so that a caller can restore it with a second call.
    return std::exchange(PastaModelos(), pasta);
}

QString TCustomGeradorEmail::TagHandler(const QString& tag)
{
    const QString nome = tag.toLower();
    const auto texto = [this](const QString& chave, const QString& padrao = QString()) {
        return bundle_->GetString(chave, padrao);
    };
    // The number is padded with zeros to ten digits: type text "Ped" and number 123 give
    // "Ped0000000123".
    if (nome == QLatin1String("numeropedido"))
        return Html(Format(QStringLiteral("%s%.10d"), {texto(QStringLiteral("Pedido.DescrTipo"), QStringLiteral("Ped")),
                                                        bundle_->GetInteger(QStringLiteral("Pedido.Numero"), 0)}));
    if (nome == QLatin1String("nomecliente"))
        return Html(texto(QStringLiteral("Pedido.NomeCliente")));
    if (nome == QLatin1String("descricaotipopedido"))
        return Html(texto(QStringLiteral("Pedido.DescrComplTipo")));
    if (nome == QLatin1String("nomevendedor"))
        return Html(texto(QStringLiteral("Pedido.NomeVendedor")));
    // This is markup, so it is returned without escaping; escaped, it would show as text instead
    // of an image.
    if (nome == QLatin1String("logo"))
        return QStringLiteral("<img src=\"logo.jpg\">");
    // The two lists are parallel: the position of the tag in the first picks the bundle key in the
    // second, so "vripi" at index 2 reads "Pedido.VrIpi". Add or move entries in both together.
    static const QStringList valores = {QStringLiteral("vrbruto"), QStringLiteral("vrdesconto"), QStringLiteral("vripi"),
                                        QStringLiteral("vricmsst"), QStringLiteral("vrfrete"), QStringLiteral("vrliquido")};
    static const QStringList chavesValores = {QStringLiteral("VrBruto"), QStringLiteral("VrDesconto"), QStringLiteral("VrIpi"),
                                              QStringLiteral("VrIcmsST"), QStringLiteral("VrFrete"), QStringLiteral("VrLiquido")};
    if (const int i = valores.indexOf(nome); i >= 0)
        return Html(Moeda(bundle_->GetFloat(QStringLiteral("Pedido.") + chavesValores.at(i), 0)));
    if (nome == QLatin1String("enderecoentrega")) {
        // Escapes each part on its own, because the line breaks joined between the parts must stay
        // markup.
        const auto e = [&](const char* chave, const QString& padrao = QString()) {
            return Html(texto(QStringLiteral("EnderecoEntrega.") + QString::fromLatin1(chave), padrao));
        };
        return e("Logradouro") + QStringLiteral(", ") + e("Numero", QStringLiteral("0")) + QStringLiteral("<br>") +
               e("Bairro") + QStringLiteral("<br>") + e("Municipio") + u'-' + e("UF") + QStringLiteral("<br>") +
               QStringLiteral("CEP: ") + e("CEP");
    }
    // Lower-cased first, so that a name stored in capitals does not reach Capitalize in that form.
    if (nome == QLatin1String("nomeempresa"))
        return Html(TString::Capitalize(texto(QStringLiteral("Empresa.Fantasia")).toLower()));
    if (nome == QLatin1String("telefones"))
        return Html(TString::Capitalize(texto(QStringLiteral("Empresa.Telefones")).toLower()));
    if (nome == QLatin1String("linkvendariaauto"))
        return QStringLiteral("http://localhost:8080/");
    return QString();
}

QString TCustomGeradorEmail::Gerar(const QString& arquivoModelo, const QString& modeloInterno)
{
    const QString pasta = PastaModelos().isEmpty() ? GetExeDir() : IncludeBackslash(PastaModelos());
    QString modelo = modeloInterno;
    // A file that is absent or can't be opened leaves the built-in copy in use. A file that opens
    // replaces it whole, even when empty, and is read as Latin-1, so templates must be saved in
    // that encoding.
    QFile arquivo(pasta + arquivoModelo);
    if (arquivo.exists() && arquivo.open(QIODevice::ReadOnly))
        modelo = QString::fromLatin1(arquivo.readAll());
    static const QRegularExpression tag(QStringLiteral("<#([^>]*)>"));
    QString resultado;
    qsizetype inicio = 0;
    // Copies the plain text before each tag, then the tag's replacement, and moves past the tag.
    // In "Oi <#NomeCliente>!" the tag runs from 3 to 17, so "Oi " is copied, then the name, and
    // the "!" is left for the tail. Matching runs over the template and not the result, so a tag
    // inside an inserted value is not expanded.
    for (auto it = tag.globalMatch(modelo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        resultado += QStringView(modelo).mid(inicio, m.capturedStart() - inicio);
        resultado += TagHandler(m.captured(1).trimmed());
        inicio = m.capturedEnd();
    }
    resultado += QStringView(modelo).mid(inicio);
    return resultado;
}

QString TGeradorEmailDAV::Generate() { return Gerar(QStringLiteral("template_email_dav.html"), ModeloEmailPedidoVenda()); }
// Shares its built-in copy with TGeradorEmailDAV but has its own file name, so the two can differ
// only through template files.
QString TGeradorEmailPreVenda::Generate()
{
    return Gerar(QStringLiteral("template_email_pre_venda.html"), ModeloEmailPedidoVenda());
}
QString TGeradorEmailOrcamentoPedido::Generate()
{
    return Gerar(QStringLiteral("template_email_pedido_orcamento.html"), ModeloEmailOrcamentoVenda());
}
QString TGeradorEmailOrdemServicos::Generate()
{
    return Gerar(QStringLiteral("template_email_service_os.html"), ModeloEmailOrdemServicos());
}
QString TGeradorEmailOrcamentoServicos::Generate()
{
    return Gerar(QStringLiteral("template_email_service_orcamento.html"), ModeloEmailOrcamentoServicos());
}
QString TGeradorEmailPedidoCompra::Generate()
{
    return Gerar(QStringLiteral("template_email_pedido_compra.html"), ModeloEmailPedidoCompra());
}

// The kind must match exactly, in capitals and without spaces: "v" or "V " ends in the exception.
// The bundle is checked by the constructor of the generator chosen, so an unknown kind is reported
// before a null bundle is.
std::unique_ptr<TCustomGeradorEmail> TGeradorEmailFactory::CreateGerador(const QString& tipo, IBundlePtr bundle)
{
    if (tipo == QLatin1String("V"))
        return std::make_unique<TGeradorEmailDAV>(std::move(bundle));
    if (tipo == QLatin1String("P"))
        return std::make_unique<TGeradorEmailPreVenda>(std::move(bundle));
    if (tipo == QLatin1String("O"))
        return std::make_unique<TGeradorEmailOrcamentoPedido>(std::move(bundle));
    if (tipo == QLatin1String("R"))
        return std::make_unique<TGeradorEmailOrdemServicos>(std::move(bundle));
    if (tipo == QLatin1String("X"))
        return std::make_unique<TGeradorEmailOrcamentoServicos>(std::move(bundle));
    if (tipo == QLatin1String("C"))
        return std::make_unique<TGeradorEmailPedidoCompra>(std::move(bundle));
    throw Exception(Format(QStringLiteral("Tipo de pedido (%s) não suportado"), {tipo}));
}
