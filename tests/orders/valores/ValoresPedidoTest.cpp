#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>
#include <tuple>
#include <vector>

#include "core/config/Config.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "orders/conclusao/fmMovOS.h"
#include "orders/documentos/fmDlgEnviarEmail.h"
#include "orders/documentos/uSeamsImpressao.h"
#include "orders/edicoes/fmCadOrcamentos_Quental.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "orders/forms/MemoMaiusculo.h"
#include "orders/forms/fmDlgCancelarItem.h"
#include "platform/devices/DeviceSeam.h"
#include "reports/engine/fmReportPreview.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "tests/orders/forms/CadOrcamentosTestSupport.h"
#include "tests/platform/net/PeerProcess.h"

namespace {

// One line as the clerk types it on the entry line.
struct TLinha {
    const char* Codigo;
    const char* Qtde;
    const char* Desconto;  // empty: none typed
    const char* Tecnico;   // services only
};

// One order typed through the window, saved, concluded and printed, with the values every place
// must show to the cent.
struct TCaso {
    const char* Nome;
    int Edicao;            // 15: services take no order discount
    const char* Metodo;    // TABPARAM.METODO_ARRED
    int Guardado;          // the number of an order another station left open, 0 for a new one
    std::vector<TLinha> Linhas;
    int ItemCancelado;     // 0: none
    const char* TipoDesconto;  // "%": Ctrl+D and the percentage typed; "Ctrl+Shift+D", "Ctrl+Shift+V"
    const char* Desconto;
    const char* PercGeral;     // the general percentage typed at the conclusion, or nullptr
    // The foot and the stored order after F2.
    const char* Bruto;
    const char* DescItens;
    const char* Liquido;
    QStringList Itens;         // "product:state:kind:discount amount"
    // After the conclusion.
    const char* DescGeral;
    const char* Total;
    const char* PercImpresso;  // the conclusion print's general percentage
};

std::vector<TCaso> Casos()
{
    return {
        // Three rows of 3,33 at 10 % under "T": 3,00 each, where 10 % of the subtotal would cut
        // 9,99 to 8,99; the cancelled row keeps its value in every total and takes no share.
        {"T, percentual digitado, item cancelado", 0, "T", 0,
         {{"PA", "1", "", ""}, {"PB", "1", "", ""}, {"PC", "1", "", ""}, {"PF", "1", "", ""}}, 4, "%", "10", nullptr,
         "29,89", "0,99", "28,90", {"PA:E:D:0.33", "PB:E:D:0.33", "PC:E:D:0.33", "PF:C:D:0.00"}, "0,00", "28,90", "0"},
        // Under "A", on an order left open with a 10 % surcharge line: the item discount typed, then an
        // amount spread with its remainder on the dearest row; the surcharge takes no share.
        {"A, acrescimo, valor", 0, "A", 501, {{"PE", "1", "5", ""}, {"SRV1", "1", "", "7"}}, 0, "Ctrl+Shift+V", "10",
         nullptr, "159,98", "14,01", "145,97", {"PA:E:A:0.99", "PE:E:D:11.55", "SRV1:E:D:3.45"}, "0,00", "145,97", "0"},
        // Under "N" the line of 3 x 3,333 left open by another station is 10,00 gross; at 19 % it keeps
        // 8,10, and 99,99 keeps 81,00.
        {"N, percentual pedido", 0, "N", 502, {{"PE", "1", "", ""}}, 0, "Ctrl+Shift+D", "19", nullptr,
         "109,99", "20,89", "89,10", {"PD:E:D:1.90", "PE:E:D:18.99"}, "0,00", "89,10", "0"},
        // Quental: the service keeps its value; the conclusion's general 10 % replaces the item discounts
        // and the window opens the concluded order with it.
        {"R, Quental, servico fora do desconto", 15, "R", 0,
         {{"PA", "2", "", ""}, {"SRV1", "1", "", "7"}, {"PF", "1", "", ""}}, 0, "%", "10", "10",
         "76,56", "2,65", "73,91", {"PA:E:D:0.66", "SRV1:E:D:0.00", "PF:E:D:1.99"}, "7,65", "68,91", "10"},
    };
}

QString Data(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The number printed after a label on the same line, "" when the label is not there.
QString Apos(const QString& texto, const QString& rotulo)
{
    const QRegularExpression numero(QRegularExpression::escape(rotulo) + QStringLiteral("\\s*(-?[\\d.]+,\\d\\d)"));
    const QRegularExpressionMatch achado = numero.match(texto);
    return achado.hasMatch() ? achado.captured(1) : QString();
}

// "1.234,56" in cents.
qint64 Centavos(const QString& valor)
{
    return QString(valor).remove(u'.').remove(u',').toLongLong();
}

QString TextoDoPdf(const QString& arquivo)
{
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    texto.waitForFinished();
    return QString::fromUtf8(texto.readAllStandardOutput());
}

}  // namespace

class ValoresPedidoTest : public CadOrcamentosJanelaFixture {
protected:
    void SetUp() override
    {
        CadOrcamentosJanelaFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pasta_.isValid());
        servidor_ = std::make_unique<PeerProcess>(QStringLiteral("smtp_server.py"),
                                                  QStringList{QStringLiteral("--out"), pasta_.path()});
        // Parts of tax legend "T" (PA to PE) and another product (PF), in stock; two orders a second
        // station left open, one with a surcharge line, one with a line of a price of three decimals;
        // no item maximum, order discounts up to 20 %.
        for (const auto& [id, numero, emissao, valor] : {std::tuple{50, 501, "2026-12-05 09:30:00", 10.98},
                                                         std::tuple{51, 502, "2026-12-06 08:00:00", 10.0}})
            Exec(QStringLiteral(
                     "insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, "
                     "VENDEDOR_ID, MECANICO_ID, SITUACAO, PLACA, FORMAPGTO, VALORPEDIDO, NVALORBRUTO, TIPONOTA, ACODNATOPE, "
                     "FATURADO, DOMICILIO, NVALORCREDITO, ESTACAO_ID, IND_PRES, IND_INTERMED, ODOMETRO) values (%1, %2, 'R', "
                     "'A', '1', '%3', 12, 'JOSE DA SILVA', 1, 7, '01', 'ABC1234', '00', %4, %4, 'N', '5102', 'F', 'F', 0, 1, "
                     "'1', '0', '35120'); commit;")
                     .arg(id)
                     .arg(numero)
                     .arg(QLatin1String(emissao))
                     .arg(valor));
        int id = 20;
        for (const auto& [codigo, descricao, unidade, preco, legenda] :
             {std::tuple{"PA", "PECA A", "UN", 3.33, "T"}, std::tuple{"PB", "PECA B", "UN", 3.33, "T"},
              std::tuple{"PC", "PECA C", "UN", 3.33, "T"}, std::tuple{"PD", "OLEO FRACIONADO", "LT", 3.333, "T"},
              std::tuple{"PE", "AMORTECEDOR", "UN", 99.99, "T"}, std::tuple{"PF", "PALHETA", "UN", 19.9, "F"}})
            Exec(QStringLiteral("insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, "
                                "NPRECOVENDA, TIPOPRODUTO, ALEGENDAALIQUOTA) values (%1, '%2', '%3', '%4', '1', '%2', %5, '1', "
                                "'%6'); commit;")
                     .arg(id++)
                     .arg(QLatin1String(codigo), QLatin1String(descricao), QLatin1String(unidade))
                     .arg(preco)
                     .arg(QLatin1String(legenda)));
        Exec(QStringLiteral(R"(
            update PRODUTOS set NOUTROS = 0;
            insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV, ACODUSUARIO)
              select '2026-12-01 08:00:00', '1', ACODPRODUTO, 1, 'I', 100, 1 from PRODUTOS where ID between 20 and 25;
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL)
              select '1', ACODPRODUTO, 1, 100 from PRODUTOS where ID between 20 and 25;
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, ACRESCIMO_DESCONTO, STATUS, AUNIDADE, TIPOPRODUTO, DATAINCLUSAO)
              values (50, 1, '1', 'PA', 'PECA A', 3, 3.33, 10, 0.99, 'A', 'E', 'UN', '1', '2026-12-05 09:31:00');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, ACRESCIMO_DESCONTO, STATUS, AUNIDADE, TIPOPRODUTO, DATAINCLUSAO)
              values (51, 1, '1', 'PD', 'OLEO FRACIONADO', 3, 3.333, 0, 0, 'D', 'E', 'LT', '1', '2026-12-06 08:01:00');
            insert into TABPERM (ACODUSUARIO, ACODPROGRAMA, LACESSAR, LINCLUIR, LGRAVAR, LEXCLUIR, LCONSULTAR, LIMPRIMIR)
              values (1, 'P_CANC_IT_PEDI', 'T', 'T', 'T', 'T', 'T', 'T');
            insert into TABPERM (ACODUSUARIO, ACODPROGRAMA, LACESSAR, LINCLUIR, LGRAVAR, LEXCLUIR, LCONSULTAR, LIMPRIMIR)
              values (1, 'S_CONCLUIR_OS', 'T', 'T', 'T', 'T', 'T', 'T');
            update TABPARAM set NMAIORDESCGLOBAL = 20, NMAIORDESCUNIT = 0, MODELO_SERVICE_OS_EMAIL = 0,
              SMTPSERVER_GERAL = '127.0.0.1', SMTPSERVERPORT_GERAL = %1, EMAIL_GERAL = 'oficina@teste.com.br',
              REQUER_AUTENTICACAO_GERAL = 'F';
            update CLIENTE set AEMAIL = 'jose@cliente.com.br' where ACODCLIENTE = 12;
            update ULTIMOS_NUMEROS set ULT_SERVICE_OS = 600;
            commit;
        )").arg(servidor_->Port()));
        Usuarios().OpenByKey(1);
        TLocalConfig& local = GetLocalConfig();
        local.WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);
        local.WriteInteger(QStringLiteral("Separacao.ImprimirRomaneioAoFinalizarOS"), 2);
        // The service order's roll goes to a file; its page is previewed.
        TImpressoraServiceOSConfig& os = local.ImpressoraServiceOSConfig();
        os.SetNomeImpPadrao(QString());
        os.SetPreVisualizar(true);
        os.SetTipoComunicacao(2);
        os.SetPorta(pasta_.filePath(QStringLiteral("bobina.prn")));
        os.SetModelo(1);
        os.SetAtivarGuilhotina(false);
        catalogo_ = SetCatalogoImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
        caixaErro_ = SetShowExceptionHandler([this](const Exception& e) { erros_ << e.Message(); });
    }

    void TearDown() override
    {
        SetCatalogoImpressoras(catalogo_);
        SetShowExceptionHandler(caixaErro_);
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
        CadOrcamentosJanelaFixture::TearDown();
    }

    void Parametros(const QString& atribuicoes)
    {
        Exec(QStringLiteral("update TABPARAM set %1; commit;").arg(atribuicoes));
        Config().Load();
    }

    static void Abrir(TfrmCadOrcamentos& form, int numero)
    {
        form.edtOrcamento->setFocus();
        form.edtOrcamento->selectAll();
        QTest::keyClicks(form.edtOrcamento, QString::number(numero));
        QTest::keyClick(form.edtOrcamento, Qt::Key_Return);
    }

    static void Lancar(TfrmCadOrcamentos& form, const TLinha& linha)
    {
        Digitar(form.edtCodProduto, QLatin1String(linha.Codigo));
        Digitar(form.edtQtde, QLatin1String(linha.Qtde));
        if (*linha.Desconto)
            Digitar(form.edtDesconto, QLatin1String(linha.Desconto));
        if (*linha.Tecnico)
            Digitar(form.edtTecServico, QLatin1String(linha.Tecnico));
        form.edtValorUnit->setFocus();
        QTest::keyClick(form.edtValorUnit, Qt::Key_Return);
    }

    // A preview answered by saving it as a PDF; its text goes to `texto`.
    void ResponderPreview(QString& texto, const QString& nome)
    {
        const QString arquivo = pasta_.filePath(nome);
        seam_->ReplyDialog([&texto, arquivo](QDialog& dialog) {
            dynamic_cast<TfrmReportPreview&>(dialog).SaveAs(arquivo);
            texto = TextoDoPdf(arquivo);
        });
    }

    void DarDesconto(TfrmCadOrcamentos& form, const TCaso& caso)
    {
        const QString tipo = QLatin1String(caso.TipoDesconto);
        if (tipo == QLatin1String("%")) {
            QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
            ASSERT_EQ(QApplication::focusWidget(), form.edtDescontoSubtotal);
            QTest::keyClicks(form.edtDescontoSubtotal, QLatin1String(caso.Desconto));
            QTest::keyClick(form.edtDescontoSubtotal, Qt::Key_Tab);
            return;
        }
        ResponderNumero(QLatin1String(caso.Desconto));
        QTest::keyClick(QApplication::focusWidget(), tipo.endsWith(u'V') ? Qt::Key_V : Qt::Key_D,
                        Qt::ControlModifier | Qt::ShiftModifier);
    }

    // The conclusion dialog: its boxes as loaded, the general percentage typed, "Concluir", then the
    // print it offers, saved as a PDF.
    void ResponderConclusao(const TCaso& caso, QStringList& lido, QString& impresso)
    {
        seam_->ReplyDialog([this, &caso, &lido, &impresso](QDialog& dialog) {
            auto& conclusao = dynamic_cast<TfrmMovOS&>(dialog);
            lido << conclusao.edtSomaVrBruto->text() << conclusao.edtSomaDesc->text() << conclusao.edtTotalGeral->text();
            if (caso.PercGeral) {
                // Leaving the number box reads the order again; then the general percentage.
                QTest::keyClick(conclusao.edtPedido, Qt::Key_Tab);
                conclusao.edtPercDescGeral->setFocus();
                conclusao.edtPercDescGeral->selectAll();
                QTest::keyClicks(conclusao.edtPercDescGeral, QLatin1String(caso.PercGeral));
                QTest::keyClick(conclusao.edtPercDescGeral, Qt::Key_Tab);
            }
            lido << conclusao.edtTotalGeral->text();
            seam_->ReplyMessage(QMessageBox::Ok);   // "OS Concluída com Sucesso!"
            seam_->ReplyMessage(QMessageBox::Yes);  // "Deseja imprimir a OS?"
            ResponderPreview(impresso, QStringLiteral("conclusao.pdf"));
            conclusao.btnAprovar->Click();
            conclusao.btnFechar->Click();
        });
    }

    QString Cabecalho(int numero) const
    {
        return Scalar(QStringLiteral("select cast(NVALORBRUTO as numeric(18,2)) || '|' || cast(NVALORDESCIT as numeric(18,2)) "
                                     "|| '|' || cast(NVALORDESC as numeric(18,2)) || '|' || cast(VALORPEDIDO as numeric(18,2)) "
                                     "from PEDIDOS where NUMERO = %1 and TIPO = 'R'").arg(numero))
            .toString();
    }

    QStringList Itens(int numero) const
    {
        return Column(QStringLiteral(
            "select trim(I.PRODUTO_ID) || ':' || I.STATUS || ':' || I.ACRESCIMO_DESCONTO || ':' || "
            "cast(I.VR_DESCONTO as numeric(18,2)) from ITEMSPEDIDO I join PEDIDOS P on P.ID = I.PEDIDO_ID "
            "where P.NUMERO = %1 and P.TIPO = 'R' order by I.ITEM_ID").arg(numero));
    }

    QString Bobina() const
    {
        QFile arquivo(pasta_.filePath(QStringLiteral("bobina.prn")));
        return arquivo.open(QIODevice::ReadOnly) ? QString::fromLatin1(arquivo.readAll()) : QString();
    }

    // The PDF the e-mail carried, as text.
    QString PdfDoEmail() const
    {
        QFile recebido(pasta_.filePath(QStringLiteral("message.json")));
        if (!recebido.open(QIODevice::ReadOnly))
            return QString();
        const QJsonObject mensagem = QJsonDocument::fromJson(recebido.readAll()).object();
        for (const QJsonValue& valor : mensagem[QStringLiteral("parts")].toArray()) {
            const QJsonObject parte = valor.toObject();
            if (!parte[QStringLiteral("filename")].toString().endsWith(QStringLiteral(".pdf")))
                continue;
            const QString arquivo = pasta_.filePath(QStringLiteral("email.pdf"));
            QFile pdf(arquivo);
            pdf.open(QIODevice::WriteOnly);
            pdf.write(QByteArray::fromBase64(parte[QStringLiteral("payload")].toString().toLatin1()));
            pdf.close();
            return TextoDoPdf(arquivo);
        }
        return QString();
    }

    QTemporaryDir pasta_;
    std::unique_ptr<PeerProcess> servidor_;
    TCatalogoImpressoras catalogo_;
    TShowExceptionHandler caixaErro_;
    // Errors that reached the clerk's error box.
    QStringList erros_;
};

// Each order is typed as the clerk types it, saved with F2, concluded with F5 and printed on the
// page, on the roll and by e-mail; the foot, the stored order, the conclusion, its print, the page,
// the roll and the e-mailed PDF all show the same gross, discounts and net to the cent.
TEST_F(ValoresPedidoTest, OneReadingOfTheMoneyFromTheFormToEveryDocument)
{
    TPrintingDeviceSeamScope semPausa({[](int) {}, nullptr});
    for (const TCaso& caso : Casos()) {
        SCOPED_TRACE(caso.Nome);
        Parametros(QStringLiteral("COD_CLIENTE = %1, METODO_ARRED = '%2', MODELO_SERVICE_OS = 0")
                       .arg(caso.Edicao)
                       .arg(QLatin1String(caso.Metodo)));
        QFile::remove(pasta_.filePath(QStringLiteral("bobina.prn")));
        QFile::remove(pasta_.filePath(QStringLiteral("message.json")));
        const size_t mensagens = seam_->Messages().size();
        std::unique_ptr<TfrmCadOrcamentos> form;
        if (caso.Edicao == 15)
            form = std::make_unique<TfrmCadOS_Quental>();
        else
            form = std::make_unique<TfrmCadOS>();
        Mostrar(*form);
        if (caso.Guardado) {
            Abrir(*form, caso.Guardado);
        } else {
            QTest::keyClick(form.get(), Qt::Key_F10);
            PreencherCabecalho(form->Controller());
        }
        ASSERT_TRUE(form->Panel2->isVisible());
        for (const TLinha& linha : caso.Linhas)
            Lancar(*form, linha);
        if (caso.ItemCancelado) {
            seam_->ReplyDialog([&caso](QDialog& dialog) {
                auto& cancelar = dynamic_cast<TfrmDlgCancelarItem&>(dialog);
                cancelar.edtNumItem->setText(QString::number(caso.ItemCancelado));
                cancelar.memMotivo->setPlainText(QStringLiteral("CLIENTE DESISTIU DA PECA"));
                cancelar.btnOk->Click();
            });
            seam_->ReplyMessage(QMessageBox::Yes);
            QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
        }
        DarDesconto(*form, caso);
        EXPECT_TRUE(seam_->AllRepliesUsed());
        EXPECT_EQ((QStringList{form->edtValorPedido->text(), form->edtDescontoItems->text(), form->edtValorLiquido->text()}),
                  (QStringList{QLatin1String(caso.Bruto), QLatin1String(caso.DescItens), QLatin1String(caso.Liquido)}));

        QTest::keyClick(form.get(), Qt::Key_F2);
        const int numero = caso.Guardado ? caso.Guardado : form->edtOrcamento->text().toInt();
        ASSERT_GT(numero, 0);
        const auto ponto = [](const char* valor) { return QString::fromLatin1(valor).remove(u'.').replace(u',', u'.'); };
        EXPECT_EQ(Cabecalho(numero), QStringList({ponto(caso.Bruto), ponto(caso.DescItens), QStringLiteral("0.00"),
                                                  ponto(caso.Liquido)}).join(u'|'));
        EXPECT_EQ(Itens(numero), caso.Itens);

        // F5 concludes the order shown.
        Abrir(*form, numero);
        QStringList conclusao;
        QString impresso;
        ResponderConclusao(caso, conclusao, impresso);
        QTest::keyClick(form.get(), Qt::Key_F5);
        EXPECT_TRUE(seam_->AllRepliesUsed());
        EXPECT_EQ(conclusao, (QStringList{QLatin1String(caso.Bruto), QLatin1String(caso.DescItens),
                                          QLatin1String(caso.Liquido), QLatin1String(caso.Total)}));
        EXPECT_EQ(Apos(impresso, QStringLiteral("Total Geral:")), QLatin1String(caso.Total));
        EXPECT_TRUE(impresso.contains(QRegularExpression(QStringLiteral("Desc. Geral\\(%\\):\\s*") + QLatin1String(caso.PercImpresso)
                                                         + QStringLiteral("\\s"))))
            << impresso.toStdString();
        EXPECT_EQ(Apos(impresso, QStringLiteral("Desc. Geral(R$):")), QLatin1String(caso.DescGeral));
        const QString bruto = QLatin1String(caso.Bruto);
        EXPECT_EQ(Cabecalho(numero), QStringList({ponto(caso.Bruto), caso.PercGeral ? QStringLiteral("0.00") : ponto(caso.DescItens),
                                                  ponto(caso.DescGeral), ponto(caso.Total)}).join(u'|'));

        // The concluded order opens with its own discount; its roll, its page and its e-mail.
        Abrir(*form, numero);
        EXPECT_EQ(form->edtValorLiquido->text(), QLatin1String(caso.Total));
        Parametros(QStringLiteral("MODELO_SERVICE_OS = 3"));
        QTest::mouseClick(form->tbImprimir, Qt::LeftButton);
        const QString bobina = Bobina();
        EXPECT_EQ(Apos(bobina, QStringLiteral("Valor Liquido  :")), QLatin1String(caso.Total)) << bobina.toStdString();
        EXPECT_EQ(Apos(bobina, QStringLiteral("Sub Total      :")), bruto);
        const QDate emissao = Scalar(QStringLiteral("select max(DATAEMISSAO) from PEDIDOS where NUMERO = %1 and TIPO = 'R'")
                                         .arg(numero)).toDateTime().date();
        EXPECT_TRUE(bobina.contains(QStringLiteral("Data Emissao : ") + Data(emissao) + QStringLiteral("\r\n")));
        // Each group's total less its discounts is its sub-total, a surcharge line included.
        for (const auto& [total, desconto, subTotal] :
             {std::tuple{"Total Pecas    :", "Desc. Pecas    :", "Sub Total Pecas:"},
              std::tuple{"Total Servicos :", "Desc. Servicos :", "Sub Total Serv.:"}}) {
            if (!bobina.contains(QLatin1String(total)))
                continue;
            EXPECT_EQ(Centavos(Apos(bobina, QLatin1String(total))) - Centavos(Apos(bobina, QLatin1String(desconto))),
                      Centavos(Apos(bobina, QLatin1String(subTotal))))
                << total;
        }

        Parametros(QStringLiteral("MODELO_SERVICE_OS = 0"));
        QString pagina;
        ResponderPreview(pagina, QStringLiteral("pagina.pdf"));
        QTest::mouseClick(form->tbImprimir, Qt::LeftButton);
        seam_->ReplyDialog([](QDialog& dialog) { dynamic_cast<TfrmDlgEnviarEmailSimplificado&>(dialog).btnOk->Click(); });
        form->actSendEmail->trigger();
        EXPECT_TRUE(seam_->AllRepliesUsed());
        const QString email = PdfDoEmail();
        for (const QString& documento : {pagina, email}) {
            EXPECT_EQ(Apos(documento, QStringLiteral("Vr Bruto:")), bruto) << documento.toStdString();
            EXPECT_EQ(Apos(documento, QStringLiteral("Vr Líquido:")), QLatin1String(caso.Total));
        }

        QStringList textos;
        for (size_t i = mensagens; i < seam_->Messages().size(); ++i)
            textos << seam_->Messages()[i].Text;
        QStringList esperados;
        if (caso.ItemCancelado)
            esperados << QStringLiteral("Tem certeza que deseja realizar esta operação?");
        esperados << QStringLiteral("OS Concluída com Sucesso!") << QStringLiteral("Deseja imprimir a OS?")
                  << QStringLiteral("Email enviado com sucesso");
        EXPECT_EQ(textos, esperados);
        EXPECT_TRUE(erros_.isEmpty()) << erros_.join(u'|').toStdString();
        erros_.clear();
        seam_->DropReplies();
        form->close();
    }
}
