/*
 * Tests the detail of a purchase request: its history, events and attachments, first through
 * TSolicitacaoCompraDetalhe and then through the form built on it. Opening a request loads the
 * lists, and additions and removals stay pending in memory until they are written in a transaction
 * or cancelled. The tests compare the lists with the tables before and after that point, and also
 * check the log entries that removals leave. The fixture starts each test with one request, one
 * stored attachment and a small file on disk that can be attached.
 */
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ModalResult.h"
#include "products/solicitacoes/fmSolicitacaoCompraDetalhe.h"
#include "products/solicitacoes/uSolicitacaoCompraDetalhe.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "tests/products/solicitacoes/SolicitacoesFixture.h"

namespace {

class DetalheSolicitacaoTest : public SolicitacoesFixture {
protected:
    void SetUp() override
    {
        SolicitacoesFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Request id 1 carries the code 7, and the tests use both: the id to open it and the code
        // in the texts shown to the user.
        Solicitacao(1, 7, "000010", "A", "P");
        Exec(QStringLiteral(
            "insert into SOLICITACOES_COMPRAS_ANEXOS (ID, SOLICITACAO_COMPRA_ID, DESCRICAO, NOME_ARQUIVO, USUARIO_ID) "
            "values (500, 1, 'Nota do Fornecedor', 'nota.pdf', 2); commit;"));
        ASSERT_TRUE(pasta_.isValid());
        arquivo_ = pasta_.filePath(QStringLiteral("orcamento.txt"));
        QFile file(arquivo_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The length is given because the text has a zero byte in the middle: 9 letters, the zero
        // and 7 letters make 17. Without it the content would end at the zero, and a save that
        // cuts binary files there would not be noticed.
        file.write(QByteArray("orcamento\0binario", 17));
    }

    // Writes the pending rows in a short session, as the form does.
    static void Gravar(TSolicitacaoCompraDetalhe& detalhe)
    {
        // The caller's object holds the pending rows, while the session and its transaction exist
        // just for this write. The tests read the tables right afterwards with no commit of their
        // own.
        IConnectionSessionPtr session = Connection().NewSession();
        session->StartTransaction();
        TSaveGuard::Run(*session->GetTransaction(), [&] { detalhe.Gravar(session->GetTransaction()); });
    }

    // Returns the message of a refusal, or an empty text when the action went through, so a case
    // that was wrongly accepted fails the comparison. Other exceptions pass on to the test.
    static QString Erro(const std::function<void()>& acao)
    {
        try {
            acao();
        } catch (const EValidationError& e) {
            return e.Message();
        }
        return {};
    }

    QTemporaryDir pasta_;
    QString arquivo_;
};

TEST_F(DetalheSolicitacaoTest, ListsAreTheRequestsOwnNewestFirstWithTheirTexts)
{
    // The second request exists so that its history line can be seen to stay out of the list of
    // the first.
    Solicitacao(2, 8, "ABC", "A", "P");
    TSolicitacoesCompras::AddHistorico(1, QStringLiteral("primeira"), QString(), -1);
    TSolicitacoesCompras::AddHistorico(1, QStringLiteral("segunda"), QStringLiteral("P"), -1);
    TSolicitacoesCompras::AddHistorico(2, QStringLiteral("de outra"), QString(), -1);
    TSolicitacoesCompras::AddEvento(1, QStringLiteral("000005"), QStringLiteral("Solicitação de compra aprovada"));
    Commit();
    TSolicitacaoCompraDetalhe detalhe(nullptr, nullptr);
    ASSERT_TRUE(detalhe.Abrir(1));
    EXPECT_EQ(detalhe.GetCodigo(), 7);
    EXPECT_EQ(detalhe.GetStatus(), QStringLiteral("Aberta"));
    EXPECT_EQ(detalhe.GetStatusAprov(), QStringLiteral("Pendente"));
    TDataSet& hist = detalhe.cdsHist;
    ASSERT_EQ(hist.RecordCount(), 2);
    // The newest line comes first, so this one is the second added. Its status P reads as in
    // process, whereas the same letter in the approval status reads as pending.
    hist.First();
    EXPECT_EQ(hist.FieldByName("observacoes").AsString(), QStringLiteral("segunda"));
    EXPECT_EQ(hist.FieldByName("desc_status").AsString(), QStringLiteral("Em processo"));
    EXPECT_EQ(hist.FieldByName("nome_usuario").AsString().trimmed(), QStringLiteral("FERNANDA"));
    EXPECT_EQ(hist.FieldByName("dh_criacao").DisplayLabel, QStringLiteral("Data/Hora Criação"));
    EXPECT_FALSE(hist.FieldByName("status").Visible);
    TDataSet& eventos = detalhe.cdsEventos;
    ASSERT_EQ(eventos.RecordCount(), 1);
    EXPECT_EQ(eventos.FieldByName("desc_tipo").AsString(), QStringLiteral("000005 - Solicitação de compra aprovada"));
    EXPECT_EQ(eventos.FieldByName("desc_status_aprov").AsString(), QStringLiteral("Pendente"));
    EXPECT_EQ(eventos.FieldByName("sequencial").DisplayText(), QStringLiteral("001"));
    EXPECT_EQ(detalhe.cdsAnexos.RecordCount(), 1);
    // Opening an unknown request returns false and must also empty the lists, so rows of request 1
    // are not left on screen under another one.
    EXPECT_FALSE(detalhe.Abrir(99));
    EXPECT_EQ(detalhe.cdsHist.RecordCount(), 0);
}

TEST_F(DetalheSolicitacaoTest, AttachmentChecksRefuseAndKeepTheListAsItWas)
{
    TSolicitacaoCompraDetalhe detalhe(nullptr, nullptr);
    ASSERT_TRUE(detalhe.Abrir(1));
    // One attachment is now stored and one is pending. The cases below need both, because a
    // subject has to be unique among the pending rows as well as the saved ones.
    detalhe.IncluirAnexo(QStringLiteral("Orçamento da peça"), arquivo_);
    // Each case breaks a single rule: the first three use a file that exists, the last two a
    // subject that is acceptable. The short subject has eight characters with its spaces but four
    // without, so the spaces must not count.
    const struct {
        const char* name;
        const char* assunto;
        QString arquivo;
        const char* erro;
    } cases[] = {
        {"ShortSubject", "  abcd  ", arquivo_, "Informe um assunto/descrição válido e tente novamente."},
        {"StoredSubjectAnyCase", "NOTA DO FORNECEDOR", arquivo_,
         "Já existe um anexo com este mesmo assunto/descrição, informe outro e tente novamente."},
        {"PendingSubject", "orçamento da peça", arquivo_,
         "Já existe um anexo com este mesmo assunto/descrição, informe outro e tente novamente."},
        {"MissingFile", "Foto da peça", pasta_.filePath(QStringLiteral("nada.jpg")),
         "O arquivo a ser anexado não foi localizado"},
        {"FolderIsNoFile", "Foto da peça", pasta_.path(), "O arquivo a ser anexado não foi localizado"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Erro([&] { detalhe.IncluirAnexo(QString::fromUtf8(c.assunto), c.arquivo); }),
                  QString::fromUtf8(c.erro));
        // Stays at two, the stored and the pending one; a refused attachment must not leave a
        // half-filled row.
        EXPECT_EQ(detalhe.cdsAnexos.RecordCount(), 2);
    }
}

TEST_F(DetalheSolicitacaoTest, SaveWritesIdsContentHistoryAndTheRemovalEvent)
{
    TSolicitacaoCompraDetalhe detalhe(nullptr, nullptr);
    ASSERT_TRUE(detalhe.Abrir(1));
    detalhe.IncluirHistorico(QStringLiteral("Ligar para o fornecedor"));
    detalhe.IncluirAnexo(QStringLiteral("Orçamento da peça"), arquivo_);
    EXPECT_EQ(detalhe.cdsAnexos.FieldByName("nome_usuario").AsString().trimmed(), QStringLiteral("FERNANDA"));
    // Nothing is in the table yet, as the additions are only in memory until Gravar.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS_HIST")).toInt(), 0);
    Gravar(detalhe);
    // Reads the request again, so what follows is checked on stored rows and not on the pending
    // ones.
    detalhe.Abrir(1);
    EXPECT_FALSE(detalhe.HasAlteracoes());
    // Two lines come from one typed note, because saving an attachment adds a history line of its
    // own. Both carry the status A of the request.
    EXPECT_EQ(Historico(1), (QStringList{"Ligar para o fornecedor|A", "Inclusão de anexo realizada: Orçamento da peça\r\n|A"}));
    EXPECT_EQ(Column(QStringLiteral("select USUARIO_ID from SOLICITACOES_COMPRAS_HIST")), (QStringList{"2", "2"}));
    // The new row must have received a real id of its own. The stored attachment is excluded by
    // its id 500, which leaves one.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS_ANEXOS where ID > 0 and ID <> 500 and "
                                    "SOLICITACAO_COMPRA_ID = 1 and USUARIO_ID = 2 and DH_CRIACAO is not null"))
                  .toInt(),
              1);
    // Compares all 17 bytes, including what follows the zero.
    EXPECT_EQ(Scalar(QStringLiteral("select CONTEUDO from SOLICITACOES_COMPRAS_ANEXOS where ID <> 500")).toByteArray(),
              QByteArray("orcamento\0binario", 17));
    ASSERT_EQ(detalhe.cdsAnexos.RecordCount(), 2);
    ASSERT_EQ(detalhe.cdsHist.RecordCount(), 2);

    // The stored attachment goes, with a system event naming the request.
    ASSERT_TRUE(detalhe.cdsAnexos.Locate(QStringLiteral("id"), 500));
    detalhe.ExcluirAnexo();
    Gravar(detalhe);
    EXPECT_EQ(Column(QStringLiteral("select DESCRICAO from SOLICITACOES_COMPRAS_ANEXOS")),
              QStringList{"Orçamento da peça"});
    EXPECT_EQ(Scalar(QStringLiteral("select OBSERVACOES from LOG_SYS where TIPO = 3")).toString(),
              QStringLiteral("Anexo excluído. REPOSICAO"));
}

TEST_F(DetalheSolicitacaoTest, CancelAndDeleteOfTheRequest)
{
    TSolicitacaoCompraDetalhe detalhe(nullptr, nullptr);
    ASSERT_TRUE(detalhe.Abrir(1));
    detalhe.IncluirHistorico(QStringLiteral("nunca gravada"));
    detalhe.IncluirAnexo(QStringLiteral("Orçamento da peça"), arquivo_);
    // Newest rows come first, so the stored attachment is the last one and the pending one stays
    // above it.
    detalhe.cdsAnexos.Last();
    detalhe.ExcluirAnexo();  // the stored one
    // Has to undo three things at once: the typed note, the added attachment and the removal of
    // the stored one. The lists then hold no history and one attachment, as when the request was
    // opened.
    detalhe.Cancelar();
    EXPECT_FALSE(detalhe.HasAlteracoes());
    EXPECT_EQ(detalhe.cdsHist.RecordCount(), 0);
    EXPECT_EQ(detalhe.cdsAnexos.RecordCount(), 1);
    // Saving after the cancel must write nothing. This would show a change that had vanished from
    // the lists but was still queued for the database.
    Gravar(detalhe);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS_HIST")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS_ANEXOS")).toInt(), 1);

    // Adds an event, so that the deletion below also has a row to remove from that table.
    TSolicitacoesCompras::AddEvento(1, QStringLiteral("000005"), QStringLiteral("Solicitação de compra aprovada"));
    Commit();
    IConnectionSessionPtr session = Connection().NewSession();
    session->StartTransaction();
    // Excluir needs no opened detail, just the id and a transaction. It is expected to take the
    // attachments and events along with the request.
    TSaveGuard::Run(*session->GetTransaction(),
                    [&] { TSolicitacaoCompraDetalhe::Excluir(1, session->GetTransaction()); });
    for (const char* tabela : {"SOLICITACOES_COMPRAS", "SOLICITACOES_COMPRAS_ANEXOS", "SOLICITACOES_COMPRAS_EVENTOS"})
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(tabela))).toInt(), 0)
            << tabela;
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS_HIST")).toInt(), 0);
    // The code 7 is written with nine digits in the log text.
    EXPECT_TRUE(Scalar(QStringLiteral("select OBSERVACOES from LOG_SYS where TIPO = 3"))
                    .toString()
                    .startsWith(QStringLiteral("Solicitação de compra excluída: 000000007-REPOSICAO")));
}

// Follows one sitting at the form: a refused subject, two accepted additions, a save the database
// rejects and a second try that succeeds. The steps depend on each other, and the pending rows
// must survive from the first save to the second.
TEST_F(DetalheSolicitacaoTest, FormAddsShowsRefusalsAndSavesInItsOwnSession)
{
    TfrmSolicitacaoCompraDetalhe form;
    ASSERT_TRUE(form.Abrir(1));
    form.show();
    EXPECT_EQ(form.lblSolicitacao->text(), QStringLiteral("Solicitação No.: 000000007 - REPOSICAO"));
    EXPECT_EQ(form.lblProduto->text(), QStringLiteral("Produto: 000010 - PRODUTO"));
    EXPECT_EQ(form.focusWidget(), form.memObservacoes);
    // The headings are read from the grid's model, so a field that should be hidden would show up
    // here as an extra column.
    QStringList titulos;
    for (int coluna = 0; coluna < form.grdAnexos->model()->columnCount(); ++coluna)
        titulos << form.grdAnexos->model()->headerData(coluna, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"#", "Descrição", "Nome do Arquivo", "Data/Hora Criação", "Cód. Usuário",
                                    "Nome Usuário"}));

    form.edtAssunto->setText(QStringLiteral("abc"));
    form.edtArquivo->setText(arquivo_);
    form.btnIncluirAnexo->click();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_[0], QStringLiteral("Informe um assunto/descrição válido e tente novamente."));
    EXPECT_EQ(form.edtAssunto->text(), QStringLiteral("abc"));  // left for the user to correct

    form.memObservacoes->setPlainText(QStringLiteral("Aguardando retorno"));
    form.btnIncluirHistorico->click();
    EXPECT_TRUE(form.memObservacoes->toPlainText().isEmpty());
    // The file box still holds the path entered before the refusal, so just the subject is typed
    // again. This one passes the form's own checks, which leaves the refusal to the database at
    // save time.
    form.edtAssunto->setText(QStringLiteral("PROIBIDO"));
    form.btnIncluirAnexo->click();
    ASSERT_EQ(form.Detalhe().cdsHist.RecordCount(), 1);
    ASSERT_EQ(form.Detalhe().cdsAnexos.RecordCount(), 2);

    // The database refuses the attachment: the error is shown, nothing is written, the form stays
    // open with its pending rows.
    Exec(QStringLiteral("alter table SOLICITACOES_COMPRAS_ANEXOS add constraint CHK_ANEXO_TESTE "
                        "check (DESCRICAO <> 'PROIBIDO'); commit;"));
    form.btnOk->Click();
    ASSERT_EQ(errors_.size(), 2);
    // The engine's own text goes to the error log; the clerk reads why in Portuguese.
    EXPECT_EQ(errors_[1], QStringLiteral("O banco de dados recusou a operação, que não foi concluída. Os detalhes foram registrados no log de erros do sistema."));
    EXPECT_EQ(form.ModalResult(), mrNone);
    EXPECT_TRUE(form.isVisible());
    // The note itself broke no rule, but it shares the transaction with the refused attachment and
    // so must not be stored either.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS_HIST")).toInt(), 0);
    EXPECT_TRUE(form.Detalhe().HasAlteracoes());

    Exec(QStringLiteral("alter table SOLICITACOES_COMPRAS_ANEXOS drop constraint CHK_ANEXO_TESTE; commit;"));
    // Saves the same pending rows again without typing anything, now that the constraint is gone.
    form.btnOk->Click();
    EXPECT_EQ(errors_.size(), 2);
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Historico(1), (QStringList{"Aguardando retorno|A", "Inclusão de anexo realizada: PROIBIDO\r\n|A"}));
    // The list held one pending note before the save. The second line is the one written for the
    // attachment.
    EXPECT_EQ(form.Detalhe().cdsHist.RecordCount(), 2);  // read again after the commit
}

}  // namespace
