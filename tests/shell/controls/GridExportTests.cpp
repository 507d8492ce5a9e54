#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "tests/support/MemoryPacket.h"
#include "core/errors/Errors.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/controls/kwGridExport.h"

namespace {

// Items of a template in a grid, one description with a comma, quotes and a tab.
struct GradeItens {
    TClientDataSet data;
    TDataSource source{&data};
    TkwDBGrid grid{&source};

    GradeItens()
    {
        data.SetData(MemoryPacket({{"CODIGO", TFieldType::ftString, 4}, {"DESCRICAO", TFieldType::ftString, 40}},
                            {{"0001", "Filtro de óleo"}, {"0002", "Vela, \"iridium\"\t<4>"}}));
        data.Open();
        data.FieldByName("CODIGO").DisplayLabel = QStringLiteral("Codigo");
        data.FieldByName("DESCRICAO").DisplayLabel = QStringLiteral("Descrição");
    }
};

TEST(GridExport, EachFormatHoldsTitlesAndRows)
{
    GradeItens grade;
    QAbstractItemModel& model = *grade.grid.model();
    const struct {
        TFormatoExportacao formato;
        const char* esperado;
    } casos[] = {
        {TFormatoExportacao::CSV,
         "Codigo,Descrição\r\n0001,Filtro de óleo\r\n0002,\"Vela, \"\"iridium\"\"\t<4>\"\r\n"},
        {TFormatoExportacao::Tabulado, "Codigo\tDescrição\r\n0001\tFiltro de óleo\r\n0002\tVela, \"iridium\" <4>\r\n"},
        {TFormatoExportacao::HTML,
         "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n"
         "<tr><th>Codigo</th><th>Descrição</th></tr>\n<tr><td>0001</td><td>Filtro de óleo</td></tr>\n"
         "<tr><td>0002</td><td>Vela, &quot;iridium&quot;\t&lt;4&gt;</td></tr>\n</table>\n</body></html>\n"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(static_cast<int>(caso.formato));
        EXPECT_EQ(TextoExportacao(model, caso.formato), QString::fromUtf8(caso.esperado));
    }
}

TEST(GridExport, DialogWritesTheChosenFormatAndCancelWritesNothing)
{
    GradeItens grade;
    QTemporaryDir pasta;
    TModalSeamScope seam;
    const QString csv = pasta.filePath(QStringLiteral("itens.csv"));
    seam->ReplyDialog([&](QDialog& dialog) {
        auto& exportar = dynamic_cast<TfrmDlgExportarGrid&>(dialog);
        EXPECT_TRUE(exportar.rbCSV->isChecked());
        exportar.edtArquivo->setText(csv);
        exportar.rbHTML->setChecked(true);
        EXPECT_EQ(exportar.edtArquivo->text(), pasta.filePath(QStringLiteral("itens.html")));
        exportar.btnOk->Click();
    });
    EXPECT_TRUE(TfrmDlgExportarGrid::Executar(*grade.grid.model()));
    QFile html(pasta.filePath(QStringLiteral("itens.html")));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(html.readAll()), TextoExportacao(*grade.grid.model(), TFormatoExportacao::HTML));

    seam->ReplyDialog([&](QDialog& dialog) {
        auto& exportar = dynamic_cast<TfrmDlgExportarGrid&>(dialog);
        exportar.edtArquivo->setText(csv);
        exportar.btnCancela->Click();
    });
    EXPECT_FALSE(TfrmDlgExportarGrid::Executar(*grade.grid.model()));
    EXPECT_FALSE(QFile::exists(csv));
}

TEST(GridExport, UnwritableFileIsRefusedAndTheDialogStays)
{
    GradeItens grade;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("falta/itens.csv"));
    try {
        ExportarGrid(*grade.grid.model(), TFormatoExportacao::CSV, arquivo);
        ADD_FAILURE() << "written";
    } catch (const Exception& erro) {
        EXPECT_TRUE(erro.Message().startsWith(QStringLiteral("Não foi possível gravar o arquivo"))) << erro.Message().toStdString();
    }
    TfrmDlgExportarGrid dialog(grade.grid.model());
    dialog.edtArquivo->setText(arquivo);
    EXPECT_THROW(dialog.btnOkClick(), Exception);
    dialog.edtArquivo->setText(QStringLiteral("  "));
    EXPECT_THROW(dialog.btnOkClick(), EValidationError);
}

}  // namespace
