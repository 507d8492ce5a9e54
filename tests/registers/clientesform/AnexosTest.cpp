/*
 * Checks the rules for attaching files to a client, the JPEG preview dialog and the CPF entry
 * dialog. Attachments run against in-memory rows, real files in a temporary folder standing for
 * the user's, and a private temporary folder for working copies. Dialogs and message boxes go
 * through the modal seam: a test queues its reply first, then calls the code that opens the
 * dialog, and afterwards reads the messages the seam recorded. Validation failures arrive as
 * exceptions, while a refusal or a cancel arrives as a result value.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "core/errors/Errors.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/clientesform/AnexosCliente.h"
#include "registers/clientesform/fmDlgCheck_CPF.h"
#include "registers/clientesform/fmDlgJpegPreview.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "tests/registers/clientesform/MemDataSet.h"

namespace {

class AnexosTest : public ::testing::Test {
protected:
    // Opening with WriteOnly truncates, so a reused name gets exactly the new size. The QFile
    // closes as it leaves scope, which puts all bytes on disk before the caller uses the path.
    QString Arquivo(const QString& nome, qint64 tamanho)
    {
        const QString path = QDir(dir_.path()).filePath(nome);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(tamanho, 'x'));
        return path;
    }
    // The format is given explicitly, so the extension in the name has no say in what is written.
    // The size in pixels matters to the tests, which compare it after scaling.
    QString Jpeg(const QString& nome, int largura, int altura)
    {
        QImage image(largura, altura, QImage::Format_RGB32);
        for (int y = 0; y < altura; ++y)
            for (int x = 0; x < largura; ++x)
                image.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, ((x ^ y) * 5) % 256));
        const QString path = QDir(dir_.path()).filePath(nome);
        EXPECT_TRUE(image.save(path, "JPEG", 95));
        return path;
    }
    // Returns the text of a validation error, or an empty string when nothing was thrown. The
    // result value is compared in here, and only when the call returns normally, so a caller
    // expecting an error text can leave the last argument alone. Client 7 and user 3 are read back
    // from the stored row later.
    QString Inserir(TAnexosCliente& anexos, const QString& assunto, const QString& arquivo,
                    TAnexosCliente::TResultado esperado = TAnexosCliente::TResultado::Anexado)
    {
        try {
            EXPECT_EQ(anexos.Inserir(assunto, arquivo, 7, 3, {}), esperado) << assunto.toStdString();
            return QString();
        } catch (const EValidationError& error) {
            return error.Message();
        }
    }

    QTemporaryDir dir_;
    TModalSeamScope seam_;
};

TEST_F(AnexosTest, SubjectFileAndSizeRules)
{
    TMemDataSet rows(ColunasAnexos());
    TPastaTemporaria pasta;
    TAnexosCliente anexos(rows, pasta);
    const QString pdf = Arquivo(QStringLiteral("nota.pdf"), 100);
    const QString assuntoInvalido = QStringLiteral("Informe um assunto/descrição válido e tente novamente.");

    // The length is judged after trimming: both four-letter subjects fail, even the one padded to
    // eight characters, while the five letters of "Nota1" pass.
    EXPECT_EQ(Inserir(anexos, QStringLiteral("ABCD"), pdf), assuntoInvalido);
    EXPECT_EQ(Inserir(anexos, QStringLiteral("  ABCD  "), pdf), assuntoInvalido);
    EXPECT_EQ(Inserir(anexos, QStringLiteral("Nota1"), pdf), QString());
    EXPECT_EQ(rows.RecordCount(), 1);
    // Duplicates are found without regard to case or outer spaces, so " NOTA1 " collides with the
    // stored "Nota1".
    EXPECT_EQ(Inserir(anexos, QStringLiteral(" NOTA1 "), pdf),
              QStringLiteral("Já existe um anexo com este mesmo assunto/descrição, informe outro e tente novamente."));
    // The subject is valid and new here, so the file check is what fails. A folder, tried next,
    // exists but counts as not found too.
    EXPECT_EQ(Inserir(anexos, QStringLiteral("Outra nota"), QDir(dir_.path()).filePath(QStringLiteral("nada.pdf"))),
              QStringLiteral("O arquivo a ser anexado não foi localizado"));
    EXPECT_EQ(Inserir(anexos, QStringLiteral("Outra nota"), dir_.path()),
              QStringLiteral("O arquivo a ser anexado não foi localizado"));
    // No box so far, which lets the count of one below belong to the size limit alone.
    EXPECT_TRUE(seam_->Messages().empty());

    // Exactly the limit passes; one byte more is refused with its box and adds nothing.
    EXPECT_EQ(Inserir(anexos, QStringLiteral("No limite"), Arquivo(QStringLiteral("limite.pdf"), 2097152)), QString());
    // The limit is 2 * 1024 * 1024 = 2097152 bytes. The empty string expected here means that no
    // exception was thrown; the refusal itself is the result value.
    EXPECT_EQ(Inserir(anexos, QStringLiteral("Passou do limite"), Arquivo(QStringLiteral("grande.pdf"), 2097153),
                      TAnexosCliente::TResultado::Recusado),
              QString());
    // Must be an ASSERT, since the lines below index the first message.
    ASSERT_EQ(seam_->Messages().size(), 1u);
    EXPECT_EQ(seam_->Messages()[0].Title, QStringLiteral("Anexar arquivos"));
    EXPECT_EQ(seam_->Messages()[0].Text, QStringLiteral("O arquivo selecionado excede o limite de tamanho de 2 MB"));
    EXPECT_EQ(seam_->Messages()[0].Icon, QMessageBox::Critical);
    ASSERT_EQ(rows.RecordCount(), 2);

    // The refused file added no row, so the last one is still the file of exactly the limit. Its
    // stored name has lost the folder part.
    rows.Last();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DESCRICAO")).AsString(), QStringLiteral("No limite"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString(), QStringLiteral("limite.pdf"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("CONTEUDO")).AsBytes().size(), 2097152);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("CLIENTE_ID")).AsInteger(), 7);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("USUARIO_ID")).AsInteger(), 3);
    EXPECT_FALSE(rows.FieldByName(QStringLiteral("DATA_HORA")).IsNull());
}

TEST_F(AnexosTest, JpegIsKnownByItsExtensionAlone)
{
    // None of these files exist, so the answer can come only from the text after the last dot, in
    // any case. A bare "jpg" has no dot and fails; "a.jpg.pdf" ends in another extension.
    const std::pair<const char*, bool> cases[] = {
        {"a.jpg", true},   {"a.JPG", true},       {"a.Jpeg", true},    {"/x/y/a.jpeg", true},
        {"a.jp", false},   {"a.peg", false},      {"a.g", false},      {"a.jpg.pdf", false},
        {"jpg", false},    {"a.jpgx", false},     {"a.pdf", false},    {"a.jpe", false},
    };
    for (const auto& [nome, jpeg] : cases)
        EXPECT_EQ(TAnexosCliente::IsJpeg(QString::fromLatin1(nome)), jpeg) << nome;
}

TEST_F(AnexosTest, LargeJpegIsStoredAtHalfSizeWithoutTouchingTheUsersFolder)
{
    TMemDataSet rows(ColunasAnexos());
    TPastaTemporaria pasta;
    TAnexosCliente anexos(rows, pasta);
    const QString foto = Jpeg(QStringLiteral("FOTO.JPG"), 1600, 1200);
    const QStringList antes = QDir(dir_.path()).entryList(QDir::Files);

    int escalaPedida = 0, compressaoPedida = 0;
    // The callback gets the scale and compression by reference: it notes the proposed 100 and 60,
    // then changes only the scale. Returning true confirms the attachment.
    auto preview = [&](const QString& arquivo, int& escala, int& compressao) {
        EXPECT_EQ(arquivo, foto);
        escalaPedida = escala;
        compressaoPedida = compressao;
        escala = 50;
        return true;
    };
    ASSERT_EQ(anexos.Inserir(QStringLiteral("Foto do carro"), foto, 1, 1, preview), TAnexosCliente::TResultado::Anexado);
    EXPECT_EQ(escalaPedida, 100);
    EXPECT_EQ(compressaoPedida, 60);
    const QImage guardada = QImage::fromData(rows.FieldByName(QStringLiteral("CONTEUDO")).AsBytes(), "JPEG");
    // 50 percent of 1600 x 1200 on each side.
    EXPECT_EQ(guardada.size(), QSize(800, 600));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString(), QStringLiteral("FOTO.JPG"));
    // Nothing new beside the user's file, and the private copy is gone.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), antes);
    EXPECT_TRUE(QDir(pasta.Path()).entryList(QDir::Files).isEmpty());

    // A cancelled preview attaches nothing.
    EXPECT_EQ(anexos.Inserir(QStringLiteral("Outra foto"), foto, 1, 1, [](const QString&, int&, int&) { return false; }),
              TAnexosCliente::TResultado::Cancelado);
    EXPECT_EQ(rows.RecordCount(), 1);
}

TEST_F(AnexosTest, OpeningWritesAUniqueCleanNameIntoThePrivateFolder)
{
    // Folder parts go for both slash styles, a leading dot is dropped, and ";" and "$" each become
    // an underscore while spaces, hyphens and accents stay. When nothing is left, the name falls
    // back to "anexo".
    const std::pair<const char*, const char*> nomes[] = {
        {"../../etc/passwd", "passwd"}, {"C:\\Docs\\orçamento 1.pdf", "orçamento 1.pdf"},
        {".bashrc", "bashrc"},          {"", "anexo"},
        {"a;rm -rf $HOME.txt", "a_rm -rf _HOME.txt"}, {"/", "anexo"},
    };
    for (const auto& [nome, limpo] : nomes)
        EXPECT_EQ(TAnexosCliente::NomeSeguro(QString::fromUtf8(nome)), QString::fromUtf8(limpo)) << nome;

    // Declared outside the block so the path can still be checked after the folder object is
    // destroyed.
    QString caminhoPasta;
    {
        TMemDataSet rows(ColunasAnexos());
        TPastaTemporaria pasta;
        caminhoPasta = pasta.Path();
        EXPECT_TRUE(caminhoPasta.startsWith(QDir::tempPath()));
        EXPECT_EQ(QFileInfo(caminhoPasta).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
        // The stored name tries to climb out of the folder; only "contrato.pdf" may survive,
        // placed directly inside it.
        rows.AddRow({{QStringLiteral("DESCRICAO"), QStringLiteral("Contrato")},
                     {QStringLiteral("NOME_ARQUIVO"), QStringLiteral("../../../tmp/x/contrato.pdf")},
                     {QStringLiteral("CONTEUDO"), QByteArray("%PDF-1.4 conteudo")}});
        const QString aberto = TAnexosCliente(rows, pasta).GravarParaAbrir();
        EXPECT_EQ(aberto, QDir(caminhoPasta).filePath(QStringLiteral("contrato.pdf")));
        // Declared after the folder object, so it is destroyed and closed before the folder is
        // removed.
        QFile file(aberto);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("%PDF-1.4 conteudo"));
    }
    // The folder goes with the program.
    EXPECT_FALSE(QFileInfo::exists(caminhoPasta));
}

TEST_F(AnexosTest, PreviewShowsTheSizeAndReturnsTheEditedPercentages)
{
    const QString foto = Jpeg(QStringLiteral("peca.jpeg"), 400, 300);
    QString tamanhoInicial;
    // Runs while Execute has the dialog open. The cast holds only because the next dialog opened
    // is the JPEG preview.
    seam_->ReplyDialog([&](QDialog& shown) {
        auto& dialog = static_cast<TfrmDlgJpegPreview&>(shown);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pré-visualização"));
        EXPECT_EQ(dialog.edtTamanho->text(), QStringLiteral("100"));
        EXPECT_EQ(dialog.edtCompressao->text(), QStringLiteral("60"));
        // Copied out because the label cannot be read once Execute has returned.
        tamanhoInicial = dialog.lblTamanho->text();
        EXPECT_EQ(dialog.imgPreview->pixmap().size(), QSize(400, 300));
        dialog.edtTamanho->setText(QStringLiteral("50"));
        dialog.edtCompressao->setText(QStringLiteral("30"));
        // New percentages reach the picture through this button: 50 percent turns 400 x 300 into
        // 200 x 150. Rendering it must leave no file in the program's temporary folder.
        dialog.btnVisualizar->Click();
        EXPECT_EQ(dialog.imgPreview->pixmap().size(), QSize(200, 150));
        EXPECT_TRUE(QDir(PastaTemporariaPrograma().Path()).entryList(QDir::Files).isEmpty());
        dialog.btnOk->Click();
    });
    // These starting values are what the two edit boxes show on opening, and OK writes the edited
    // ones back.
    int escala = 100, compressao = 60;
    ASSERT_TRUE(TfrmDlgJpegPreview::Execute(foto, escala, compressao));
    EXPECT_TRUE(tamanhoInicial.startsWith(QStringLiteral("Tamanho do arquivo: "))) << tamanhoInicial.toStdString();
    EXPECT_TRUE(tamanhoInicial.endsWith(QStringLiteral(" Kb")));
    EXPECT_EQ(escala, 50);
    EXPECT_EQ(compressao, 30);

    seam_->ReplyDialog(mrCancel);
    EXPECT_FALSE(TfrmDlgJpegPreview::Execute(foto, escala, compressao));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("peca.jpeg")});
}

TEST_F(AnexosTest, CheckCpfDialogAcceptsEmptyOrValidAndStaysOnAWrongOne)
{
    struct Case {
        const char* digitado;
        const char* texto;
        bool ok;
    };
    // The third entry shows that letters and dots are dropped while typing. For 529982247 the
    // check digits are 2 and 5, so the number ending in 24 is wrong only in its last digit.
    const Case cases[] = {{"", "", true}, {"52998224725", "52998224725", true}, {"5299a8224.725", "52998224725", true},
                          {"52998224724", "52998224724", false}};
    for (const Case& c : cases) {
        // A fresh seam for each case keeps the message count from carrying over.
        TModalSeamScope seam;
        bool ficou = false;
        seam->ReplyDialog([&](QDialog& shown) {
            auto& dialog = static_cast<TfrmDlgCheck_CPF&>(shown);
            dialog.show();
            // Qt reports a focus widget only for the active window, so the focus checks depend on
            // this.
            QApplication::setActiveWindow(&dialog);
            EXPECT_EQ(QApplication::focusWidget(), dialog.edtCPF);
            QTest::keyClicks(dialog.edtCPF, QString::fromLatin1(c.digitado));
            EXPECT_EQ(dialog.edtCPF->text(), QString::fromLatin1(c.texto));
            dialog.btnOk->Click();
            // OK on a wrong number must leave the dialog open with the focus back in the field.
            // Cancel then closes it, without which Execute would have no result to return.
            if (!c.ok) {
                ficou = dialog.ModalResult() == mrNone;
                EXPECT_EQ(QApplication::focusWidget(), dialog.edtCPF);
                dialog.btnCancela->Click();
            }
        });
        QString cpf;
        EXPECT_EQ(TfrmDlgCheck_CPF::Execute(cpf), c.ok) << c.digitado;
        // Holds for the cancelled case as well: the typed text comes back even though Execute
        // returns false.
        EXPECT_EQ(cpf, QString::fromLatin1(c.texto));
        if (c.ok) {
            EXPECT_TRUE(seam->Messages().empty());
        } else {
            EXPECT_TRUE(ficou);
            ASSERT_EQ(seam->Messages().size(), 1u);
            EXPECT_EQ(seam->Messages()[0].Text, QStringLiteral("CPF Inválido"));
            EXPECT_EQ(seam->Messages()[0].Title, QStringLiteral("Erro"));
        }
    }
}

}  // namespace
