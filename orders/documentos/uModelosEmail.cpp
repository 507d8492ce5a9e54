/*
 * Builds the HTML bodies of the order e-mails, one function per kind of order. Each public
 * function picks a page title and three sentences, Paragrafos wraps the sentences and adds the
 * fixed closing ones, and Modelo sets the result into the shared page. The strings go out with
 * their name tags (client, salesperson, telephones, company and order number) still in place, so
 * whoever sends the mail has to replace them. Nothing here keeps state or reads the order.
 */
#include "orders/documentos/uModelosEmail.h"

namespace {

// One responsive page: grey background, a centred white container up to 580 pixels, 14-pixel
// sans-serif text, the greeting, the body paragraphs, the signature and a small grey footer.
QString Modelo(const QString& titulo, const QString& corpo)
{
    // The two-argument arg() fills both markers in a single pass, so a percent sign inside the
    // title or body is not taken for a marker. In the style text a percent sign followed by a
    // digit would be one; "100% !important" is left alone because a space follows it.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"ISO-8859-1\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n<title>%1</title>\n"
               "<style>\n"
               "body { background-color: #f6f6f6; font-family: sans-serif; font-size: 14px; margin: 0; padding: 0; }\n"
               ".container { display: block; margin: 0 auto; max-width: 580px; padding: 10px; }\n"
               ".content { background: #ffffff; border-radius: 3px; padding: 20px; }\n"
               "p { font-size: 14px; font-weight: normal; margin: 0 0 15px; }\n"
               ".footer { color: #999999; font-size: 12px; text-align: center; margin-top: 10px; }\n"
               "@media only screen and (max-width: 620px) {\n"
               "  .container { padding: 0; width: 100% !important; }\n"
               "  .content { padding: 10px; }\n"
               "  p { font-size: 16px !important; }\n"
               "}\n"
               "</style>\n</head>\n<body>\n<div class=\"container\">\n<div class=\"content\">\n"
               "<p>Prezado, <#nomecliente>.</p>\n"
               "%2"
               "<p>Atenciosamente,</p>\n"
               "<p><#nomevendedor></p>\n<p><#telefones></p>\n<p></p>\n<p><#nomeEmpresa></p>\n"
               "</div>\n<div class=\"footer\">\n<p>Vendaria Auto</p>\n"
               "<p>Sistema de gestão para oficinas mecânicas</p>\n</div>\n</div>\n</body>\n</html>\n")
        .arg(titulo, corpo);
}

// The texts are inserted as HTML without escaping, which is what lets the order-number tag inside
// them survive. A sentence containing "<" or "&" as plain text has to be written as an entity.
QString Paragrafos(const QString& agradecimento, const QString& anexo, const QString& conferencia)
{
    return QStringLiteral("<p>%1</p>\n<p>%2</p>\n<p>%3</p>\n"
                          "<p>Estamos à disposição para esclarecer qualquer dúvida.</p>\n"
                          "<p>Muito obrigado!</p>\n")
        .arg(agradecimento, anexo, conferencia);
}

}  // namespace

// The title only reaches the page's title element; the visible text is the greeting, these
// paragraphs and the signature.
QString ModeloEmailPedidoVenda()
{
    return Modelo(QStringLiteral("Pedido de Venda"),
                  Paragrafos(QStringLiteral("Agradecemos a preferência pela nossa empresa."),
                             QStringLiteral("Segue em anexo, em PDF, a relação dos produtos, quantidades e valores "
                                            "do pedido Nº <#numeropedido>."),
                             QStringLiteral("Por favor, confira os dados e informe-nos caso haja alguma alteração.")));
}

// The one template whose text carries no order number, so replacing that tag finds nothing here.
QString ModeloEmailOrcamentoVenda()
{
    return Modelo(QStringLiteral("Orçamento de venda"),
                  Paragrafos(QStringLiteral("Agradecemos a oportunidade de apresentar o nosso orçamento."),
                             QStringLiteral("Segue em anexo, em PDF, a relação dos produtos, quantidades e valores "
                                            "orçados."),
                             QStringLiteral("Por favor, confira os dados e informe-nos caso haja alguma alteração.")));
}

// Speaks of products and services together, and calls the document "OS" before its number.
QString ModeloEmailOrdemServicos()
{
    return Modelo(QStringLiteral("Ordem de serviços"),
                  Paragrafos(QStringLiteral("Agradecemos a confiança em nossa oficina para a realização da sua "
                                            "ordem de serviços."),
                             QStringLiteral("Segue em anexo, em PDF, a relação dos produtos e serviços, quantidades "
                                            "e valores da OS Nº <#numeropedido>."),
                             QStringLiteral("Por favor, confira os dados e informe-nos caso haja alguma alteração.")));
}

// Unlike the other kinds, it asks for corrections before the client confirms, since a quote can
// still change.
QString ModeloEmailOrcamentoServicos()
{
    return Modelo(QStringLiteral("Orçamento de serviços"),
                  Paragrafos(QStringLiteral("Agradecemos a oportunidade de apresentar o orçamento da nossa oficina."),
                             QStringLiteral("Segue em anexo, em PDF, a relação dos produtos e serviços, quantidades "
                                            "e valores do orçamento Nº <#numeropedido>."),
                             QStringLiteral("Por favor, confira os dados e informe-nos as correções necessárias "
                                            "antes da confirmação do orçamento.")));
}

// Addressed to a supplier rather than a buyer: the greeting's client tag has to receive the
// supplier's name.
QString ModeloEmailPedidoCompra()
{
    return Modelo(QStringLiteral("Pedido de Compra"),
                  Paragrafos(QStringLiteral("Agradecemos desde já o atendimento do nosso pedido."),
                             QStringLiteral("Segue em anexo, em PDF, a relação dos produtos, quantidades e valores "
                                            "do Pedido de Compra Nº <#numeropedido>."),
                             QStringLiteral("Por favor, confira os dados e informe-nos caso haja alguma não "
                                            "conformidade.")));
}
