/*
 * Tests payment forms from the data class up to the search dialog: validation on save, the FLAGS
 * column that mirrors the T/F columns, filtered opening, and the card brand lookup. The tests
 * share seven seeded forms and change the edition through SetEdicao, because some card rules
 * depend on it. An edit goes through OpenByKey or Insert, field assignments whose hooks update
 * other fields, and then Save or Cancel. The dialog test also replaces the current user and the
 * working folder for its duration, and puts both back at the end.
 */
#include "tests/shell/users/ShellFixture.h"

#include <QApplication>
#include <QDir>
#include <utility>
#include <vector>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/errors/Errors.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/formaspgto/dmFormasPgto.h"
#include "registers/formaspgto/fmDlgPesquisaFormasPgto.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "core/connection/kwIBQuery.h"

namespace {

// Seeds forms whose FLAGS agree with their T/F columns. As the tests below show, 4 goes with
// A_VISTA, 8 with PGT_FUT, 16 with CARTAO, 32 with debito and 64 with pix, so the credit card form
// has 25 = 1 + 8 + 16. Form '02' is the one with bit 2 (7 = 1 + 2 + 4), which makes it restricted,
// and '03' is the inactive one.
class FormasPgtoTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Exec(QStringLiteral(R"(
            insert into CARTOES_BANDEIRAS (ID, CODIGO, DESCRICAO) values (1, 3, 'VISA');
            insert into CARTOES_BANDEIRAS (ID, CODIGO, DESCRICAO) values (2, 4, 'MASTERCARD');
            insert into CLIENTE (ACODCLIENTE, ANOME) values (50, 'CREDENCIADORA');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, A_VISTA, IS_CASH, E_RESSARCIVEL, TIPO_DOC, NPRZMEDMAX)
              values ('00', 'DINHEIRO', 5, 'T', 'T', 'T', 'E', 0);
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, PGT_FUT, CARTAO, TIPO_DOC, BANDEIRA_ID, ADM_CARTAO_ID)
              values ('01', 'CARTAO CREDITO', 25, 'T', 'T', 'T', 1, 50);
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, A_VISTA, TIPO_DOC) values ('02', 'VALE DA CASA', 7, 'T', 'L');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, A_VISTA, LINATIVO, TIPO_DOC) values ('03', 'CHEQUE A VISTA', 5, 'T', 'T', 'C');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, A_VISTA, E_DEPOSITO_EM_CONTA, TIPO_DOC)
              values ('04', 'DEPOSITO', 5, 'T', 'T', 'P');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, A_VISTA, SISTEMA, TIPO_DOC) values ('05', 'CREDITO LOJA', 5, 'T', 'T', 'O');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, PGT_FUT, TIPO_DOC) values ('06', 'BOLETO', 9, 'T', 'B');
            commit;
        )"));
    }

    // Stores the edition in TABPARAM and reloads the configuration. The load comes last because
    // the configuration must pick up the value just written.
    void SetEdicao(int edicao)
    {
        Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = %1; commit;").arg(edicao));
        Connection().GetTransaction()->CommitRetaining();
        Config().Load();
    }

    // Walks the whole result and so moves the cursor; the caller is left at the end of the data,
    // not on the row it had before.
    static QStringList Codigos(TFormasPgto& formas)
    {
        QStringList codigos;
        for (formas.First(); !formas.Eof(); formas.Next())
            codigos << formas.GetCodigo();
        return codigos;
    }
};

// Puts one form per case through Save and compares the validation message, or its absence. A
// single TFormasPgto serves the whole table, so a refused case has to be cancelled before the next
// one opens.
TEST_F(FormasPgtoTest, SaveRules)
{
    using Campos = std::vector<std::pair<const char*, QVariant>>;
    // A new form starts with flags 1, document type O and a maximum average term of 30, and a case
    // lists only what departs from that. Hence '12' fails with a minimum of 40, while '13' passes
    // with exactly 30. Bits 2 and 128 lift a rule each: '16' is a card form with document type C,
    // refused in '15' without bit 2, and '23' is cash without being A_VISTA, refused in '22'
    // without bit 128.
    const struct {
        QString codigo;  // an existing form is edited, another one inserted
        // In edition 4 a card form must name its administrator and then its brand, as '18' to '20'
        // show one step at a time; '17' is the same form saved in edition 0 with neither.
        int edicao;
        // Applied in the order written. In '16' flags comes first so that the bits mirrored by
        // a_vista and cartao are added to it: 3 + 4 + 16 = 23. Setting flags last would overwrite
        // them.
        Campos campos;
        QString erro;  // empty: saved
    } cases[] = {
        {"10", 0, {}, ""},
        {"11", 0, {{"descricao", "AB"}}, "Informe uma descrição válida e tente novamente"},
        {"05", 0, {{"descricao", "CREDITO DA LOJA"}},
         "Forma de pagamento do Sistema! Não é possível alterar esse forma de pagamento"},
        {"00", 0, {{"e_ressarcivel", "F"}},
         "A forma de pagamento DINHEIRO exige que a opção (É ressarcível) seja marcada"},
        {"00", 0, {{"a_vista", "F"}, {"is_cash", "F"}},
         "A forma de pagamento dinheiro não pode ser configurada como pagamento à prazo."},
        {"12", 0, {{"nprzmedmin", 40}}, "O prazo médio minimo não pode ser maior que o prazo médio máximo."},
        {"13", 0, {{"nprzmedmin", 30}}, ""},
        {"14", 0, {{"tipo_doc", "Z"}}, "O tipo de documento (Z) informado é inválido."},
        {"15", 0, {{"a_vista", "T"}, {"cartao", "T"}, {"tipo_doc", "C"}},
         "O tipo de documento não corresponde ao tipo de forma de pgto. Para tipo: à prazo (cartão) o tipo de "
         "documento deve ser cartão."},
        {"16", 0, {{"flags", 3}, {"a_vista", "T"}, {"cartao", "T"}, {"tipo_doc", "C"}}, ""},
        {"17", 0, {{"a_vista", "T"}, {"cartao", "T"}, {"tipo_doc", "T"}}, ""},
        {"18", 4, {{"a_vista", "T"}, {"cartao", "T"}, {"tipo_doc", "T"}},
         "A administradora do cartão não foi informada corretamente."},
        {"19", 4, {{"a_vista", "T"}, {"cartao", "T"}, {"tipo_doc", "T"}, {"adm_cartao_id", 50}},
         "Informe a bandeira do cartão corretamente e tente novamente."},
        {"20", 4, {{"a_vista", "T"}, {"cartao", "T"}, {"tipo_doc", "T"}, {"adm_cartao_id", 50}, {"bandeira_id", 2}},
         ""},
        {"21", 0, {{"adm_cartao_id", 50}},
         "Não é possível configurar uma administradora de cartão para este tipo de documento."},
        {"22", 0, {{"is_cash", "T"}}, "Não é possível configurar uma forma de pagamento à prazo como dinheiro."},
        {"23", 0, {{"flags", 129}, {"is_cash", "T"}}, ""},
        {"24", 0, {{"tipo_doc", "F"}},
         "O tipo de documento À FATURAR não pode ser configurado como uma forma de pagamento à prazo."},
        {"25", 0, {{"a_vista", "T"}, {"tipo_doc", "B"}},
         "O tipo de documento informado não corresponde a uma forma de pagamento à vista, portanto não pode ser "
         "equivalente a dinheiro."},
        {"26", 0, {{"a_vista", "T"}, {"tipo_doc", "D"}, {"pix", "T"}}, ""},
        {"27", 0, {{"e_deposito_em_conta", "T"}}, "Já existe uma forma de pagamento para depósito em conta."},
        {"04", 0, {{"descricao", "DEPOSITO EM CONTA"}}, ""},
    };
    TFormasPgto formas;
    int edicao = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo.toStdString());
        // The configuration is reloaded only when the edition changes, which is on entering '18'
        // and again on entering '21'.
        if (c.edicao != edicao)
            SetEdicao(edicao = c.edicao);
        // The seeded codes '00', '04' and '05' open and are edited; the codes from '10' up are
        // unknown and are inserted with a valid description that a case may replace.
        if (formas.OpenByKey(c.codigo)) {
            formas.Edit();
        } else {
            formas.Insert();
            formas.FieldByName(QStringLiteral("codigo")).SetAsString(c.codigo);
            formas.FieldByName(QStringLiteral("descricao")).SetAsString(QStringLiteral("FORMA ") + c.codigo);
        }
        for (const auto& [campo, valor] : c.campos)
            formas.FieldByName(QLatin1String(campo)).SetValue(valor);
        try {
            formas.Save();
            // Reached only when Save raised nothing, so a case that expects a message fails here
            // and prints it.
            EXPECT_EQ(QString(), c.erro);
        } catch (const EValidationError& e) {
            EXPECT_EQ(e.Message(), c.erro);
            EXPECT_TRUE(formas.HasPendingChanges());  // still being edited
            formas.Cancel();
        }
    }
    Connection().GetTransaction()->CommitRetaining();
    // Exactly the new forms with an empty message are stored, so a refused case left no row
    // behind.
    EXPECT_EQ(Column(QStringLiteral("select codigo from formas_pgto where codigo >= '10' order by codigo")),
              (QStringList{"10", "13", "16", "17", "20", "23", "26"}));
    // Form '04' is itself the deposit form, so its edit was accepted: the check that refused '27'
    // does not count the row being saved.
    EXPECT_EQ(Scalar(QStringLiteral("select descricao from formas_pgto where codigo = '04'")).toString(),
              QStringLiteral("DEPOSITO EM CONTA"));
}

// A new form has its T/F columns at F rather than null. After that, each assignment to a mirrored
// column must change its own bit in flags and leave the others alone.
TEST_F(FormasPgtoTest, NewFormDefaultsAndMirrorBits)
{
    TFormasPgto formas;
    formas.Insert();
    EXPECT_EQ(formas.FieldByName(QStringLiteral("flags")).AsInteger(), 1);
    EXPECT_EQ(formas.FieldByName(QStringLiteral("tipo_doc")).AsString(), QStringLiteral("O"));
    EXPECT_EQ(formas.FieldByName(QStringLiteral("nprzmedmax")).AsFloat(), 30.0);
    for (const char* flag : {"a_vista", "pgt_fut", "cartao", "debito", "pix", "sistema", "linativo", "is_cash",
                             "permite_troco", "permite_tef", "pode_emitir_romaneio", "e_deposito_em_conta",
                             "e_ressarcivel"})
        EXPECT_EQ(formas.FieldByName(QLatin1String(flag)).AsString(), QStringLiteral("F")) << flag;

    TField& flags = formas.FieldByName(QStringLiteral("flags"));
    // Bits 2 and 128 have no mirrored column among the steps, so they must survive them. From 130,
    // a_vista adds 4 (134) and pix adds 64 (198); at the end 170 = 128 + 32 + 8 + 2 is left.
    flags.SetAsInteger(2 | 128);
    const struct {
        const char* coluna;
        QString valor;
        int flags;
    } steps[] = {{"a_vista", "T", 134}, {"pix", "T", 198},   {"a_vista", "F", 194}, {"cartao", "T", 210},
                 {"debito", "T", 242},  {"pgt_fut", "T", 250}, {"cartao", "F", 234},  {"pix", "F", 170}};
    for (const auto& step : steps) {
        formas.FieldByName(QLatin1String(step.coluna)).SetAsString(step.valor);
        EXPECT_EQ(flags.AsInteger(), step.flags) << step.coluna << " " << step.valor.toStdString();
    }
    formas.Cancel();
}

// The two switches and the mask narrow what is opened. SomenteAtivas drops the inactive '03' and
// OcultarRestritas drops the restricted '02'.
TEST_F(FormasPgtoTest, IsAVistaAndOpeningByCodeAndMask)
{
    EXPECT_TRUE(TFormasPgto::IsAVista(QStringLiteral("00")));
    EXPECT_FALSE(TFormasPgto::IsAVista(QStringLiteral("01")));
    try {
        TFormasPgto::IsAVista(QStringLiteral("xx"));
        FAIL() << "an unknown form answered";
    } catch (const ERecNotFoundError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Forma de Pagamento não cadastrado(a) (xx)"));
    }

    TFormasPgto formas;
    EXPECT_TRUE(formas.OpenByKey(QStringLiteral("02")));
    EXPECT_TRUE(formas.GetAVista());
    EXPECT_FALSE(formas.GetCartao());
    EXPECT_TRUE(formas.OpenByKey(QStringLiteral("03")));  // inactive forms open by code
    EXPECT_TRUE(formas.GetInativo());
    EXPECT_TRUE(formas.Exists(QStringLiteral("03")));
    EXPECT_FALSE(formas.Exists(QStringLiteral("99")));

    // A form matches when it has at least one bit of the mask. Mask 20 = 16 + 4 takes the card
    // form through 16 and the A_VISTA forms through 4, but not '06', whose flags are 9 = 8 + 1.
    // With -1 nothing is left out by the mask.
    const struct {
        bool switches;
        int mask;
        QStringList codigos;
    } cases[] = {{false, -1, {"00", "01", "02", "03", "04", "05", "06"}},
                 {true, -1, {"00", "01", "04", "05", "06"}},
                 {false, 20, {"00", "01", "02", "03", "04", "05"}},
                 {true, 16, {"01"}},
                 {false, 8, {"01", "06"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        formas.SomenteAtivas = formas.OcultarRestritas = c.switches;
        EXPECT_EQ(formas.OpenAll(QStringLiteral("f.codigo"), c.mask), !c.codigos.isEmpty());
        EXPECT_EQ(Codigos(formas), c.codigos);
    }
    // SomenteAtivas is still false from the last case, so only the restriction is at work. Unlike
    // the mask, which belongs to one OpenAll call, it also applies to OpenByKey.
    formas.OcultarRestritas = true;
    EXPECT_FALSE(formas.OpenByKey(QStringLiteral("02")));  // restricted, hidden
    ASSERT_TRUE(formas.OpenByKey(QStringLiteral("01")));
    // The administrator's name comes with the row, from client 50 that ADM_CARTAO_ID points to.
    EXPECT_EQ(formas.FieldByName(QStringLiteral("nome_adm")).AsString(), QStringLiteral("CREDENCIADORA"));
}

// Brand id 1 has code 3 and id 2 has code 4, so an id taken for a code gives a wrong answer at
// once. The code is shown with three digits.
TEST_F(FormasPgtoTest, BrandCodeAndIdFollowEachOther)
{
    TFormasPgto formas;
    ASSERT_TRUE(formas.OpenByKey(QStringLiteral("01")));
    TField& id = formas.FieldByName(QStringLiteral("bandeira_id"));
    TField& codigo = formas.FieldByName(QStringLiteral("cod_bandeira"));
    TField& descricao = formas.FieldByName(QStringLiteral("descr_bandeira"));
    EXPECT_EQ(codigo.DisplayText(), QStringLiteral("003"));
    formas.Edit();
    const auto estado = [&] {
        return id.AsString() + QStringLiteral("|") + codigo.AsString() + QStringLiteral("|") + descricao.AsString();
    };
    // The steps build on each other. A known value on either side fills in the other side and the
    // description. An unknown one changes only the field that was set: code 99 keeps id 2 and
    // MASTERCARD, and id 7 keeps 003 and VISA. Null on either side empties the three fields.
    const struct {
        bool porCodigo;
        QVariant valor;
        QString estado;
    } steps[] = {{true, 4, "2|004|MASTERCARD"}, {true, 99, "2|099|MASTERCARD"}, {true, VarNull(), "||"},
                 {false, 1, "1|003|VISA"},     {false, 7, "7|003|VISA"},         {false, VarNull(), "||"}};
    for (const auto& step : steps) {
        (step.porCodigo ? codigo : id).SetValue(step.valor);
        EXPECT_EQ(estado(), step.estado) << (step.porCodigo ? "codigo " : "id ") << step.valor.toString().toStdString();
    }
    formas.Cancel();
}

// Runs the dialog first as an ordinary window with many searches, then twice through Execute with
// scripted answers. An absent user is treated like user 5, not like user 0.
TEST_F(FormasPgtoTest, SearchShowsRestrictedFormsToUserZeroOnly)
{
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    TLocalConfig settings(QDir(folder.path()).filePath(QStringLiteral("vd_config.ini")));
    QVariant usuario;
    // The provider reads the local variable by reference, so assigning usuario switches the user
    // for the next search without registering again. It must be removed before that variable goes
    // out of scope.
    SetCodUsuarioAtualProvider([&usuario] { return usuario; });

    // Field 0 searches the code and field 1 the description. The text is matched from the start
    // and without regard to case: 'c' finds CARTAO, CHEQUE and CREDITO but not VALE DA CASA. The
    // inactive '03' is listed for each of the users, and only the restricted '02' depends on who
    // asks.
    const struct {
        QVariant usuario;
        int campo;
        QString texto;
        QStringList codigos;
    } cases[] = {{0, 1, "", {"00", "01", "02", "03", "04", "05", "06"}},
                 {5, 1, "", {"00", "01", "03", "04", "05", "06"}},
                 {VarNull(), 1, "", {"00", "01", "03", "04", "05", "06"}},
                 {0, 1, "c", {"01", "03", "05"}},
                 {0, 0, "02", {"02"}},
                 {5, 0, "02", {}},
                 {5, 1, "VALE", {}}};
    {
        TfrmDlgPesquisaFormasPgto dialog;
        dialog.Settings = &settings;
        dialog.show();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.texto.toStdString());
            usuario = c.usuario;
            dialog.SetCampo(c.campo);
            // SetCampo is followed by FieldChanged here so that the edit box takes on the limits
            // of the chosen field, as the length of 2 for the code shows further down.
            dialog.FieldChanged();
            dialog.edtWhat->setText(c.texto);
            dialog.Search();
            QStringList codigos;
            for (dialog.Query1->First(); !dialog.Query1->Eof(); dialog.Query1->Next())
                codigos << dialog.Query1->FieldByName(QStringLiteral("codigo")).AsString();
            EXPECT_EQ(codigos, c.codigos);
        }
        dialog.SetCampo(0);
        dialog.FieldChanged();
        EXPECT_EQ(dialog.edtWhat->maxLength(), 2);
    }

    TModalSeamScope seam;
    usuario = 0;
    // The script runs when Execute shows its dialog. That dialog is created inside Execute, so its
    // settings and search text can only be set from here.
    seam->ReplyDialog([&settings](QDialog& shown) {
        auto& dialog = static_cast<TfrmDlgPesquisaFormasPgto&>(shown);
        dialog.Settings = &settings;
        dialog.SetCampo(1);
        dialog.FieldChanged();
        dialog.edtWhat->setText(QStringLiteral("VALE"));
        dialog.Search();
        dialog.btnOk->Click();
    });
    IBundlePtr result;
    ASSERT_TRUE(TfrmDlgPesquisaFormasPgto::Execute(result));
    EXPECT_EQ(result->GetText(), QStringLiteral("codigo=02\r\ndescricao=VALE DA CASA\r\n"));
    // The same result object still holds the two values chosen before, so the count of zero shows
    // that a cancelled search empties it.
    seam->ReplyDialog(mrCancel);
    EXPECT_FALSE(TfrmDlgPesquisaFormasPgto::Execute(result));
    EXPECT_EQ(result->Count(), 0);

    // Undone before the locals are destroyed: the provider points at usuario, and the working
    // folder is the temporary one that is about to be removed.
    SetCodUsuarioAtualProvider(nullptr);
    QDir::setCurrent(previous);
}

}  // namespace
