#include "registers/situacaocliente/ClienteCabecalho.h"

#include "core/connection/Connection.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"

TCabecalhoCliente LerCabecalhoCliente(int codigo)
{
    TCabecalhoCliente c;
    TIBTransaction* transaction = Connection().IBTransaction1;
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    TIBSQL sql(Connection().Database1, transaction);
    sql.SetSQL(QStringLiteral("select acodcliente, anome, aapelido, acgc, acpf, arg, acgf, atipo, afone, afax, acelular,\n"
                              "  aemail, email_nfe, crt, observacoes, dcadastro, dnascimento, lorgao_pub\n"
                              "from cliente where acodcliente = :acodcliente"));
    sql.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(codigo);
    sql.ExecQuery();
    if (!sql.Eof()) {
        const auto text = [&sql](const char* name) { return sql.FieldByName(QString::fromLatin1(name)).AsTrimString(); };
        c.Encontrado = true;
        c.Codigo = sql.FieldByName(QStringLiteral("ACODCLIENTE")).AsInteger();
        c.Nome = text("ANOME");
        c.Apelido = text("AAPELIDO");
        c.Cnpj = text("ACGC");
        c.Cpf = text("ACPF");
        c.Rg = text("ARG");
        c.Ie = text("ACGF");
        c.TipoPessoa = text("ATIPO");
        c.Fone = text("AFONE");
        c.Fax = text("AFAX");
        c.Celular = text("ACELULAR");
        c.Email = text("AEMAIL");
        c.EmailNFe = text("EMAIL_NFE");
        c.Crt = text("CRT");
        c.Observacoes = sql.FieldByName(QStringLiteral("OBSERVACOES")).AsString();
        if (!sql.FieldByName(QStringLiteral("DCADASTRO")).IsNull())
            c.Cadastro = sql.FieldByName(QStringLiteral("DCADASTRO")).AsDate();
        if (!sql.FieldByName(QStringLiteral("DNASCIMENTO")).IsNull())
            c.Nascimento = sql.FieldByName(QStringLiteral("DNASCIMENTO")).AsDate();
        c.OrgaoPublico = text("LORGAO_PUB") == QStringLiteral("T");
    }
    sql.Close();
    return c;
}
