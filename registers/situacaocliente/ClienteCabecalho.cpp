/*
 * Opens the clients module by key and copies the row found into a plain structure, which stays
 * usable after the module is gone. Texts are trimmed, except the notes.
 */
#include "registers/situacaocliente/ClienteCabecalho.h"

#include "registers/clientes/dmClientes.h"

TCabecalhoCliente LerCabecalhoCliente(int codigo)
{
    TCabecalhoCliente c;
    TClientes clientes;
    // A missing client gives back the default structure, with Encontrado still false.
    if (!clientes.OpenByKey(codigo))
        return c;
    TDataSet& row = clientes.GetDataSet();
    const auto text = [&row](const char* name) { return row.FieldByName(QString::fromLatin1(name)).AsString().trimmed(); };
    const auto date = [&row](const char* name) {
        const TField& field = row.FieldByName(QString::fromLatin1(name));
        // A null date becomes an invalid QDate, so callers can test it with isValid.
        return field.IsNull() ? QDate() : field.AsDate();
    };
    c.Encontrado = true;
    c.Codigo = row.FieldByName(QStringLiteral("ACODCLIENTE")).AsInteger();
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
    // Read without the helper, so leading and trailing blanks and line breaks survive.
    c.Observacoes = row.FieldByName(QStringLiteral("OBSERVACOES")).AsString();
    c.Cadastro = date("DCADASTRO");
    c.Nascimento = date("DNASCIMENTO");
    c.OrgaoPublico = text("LORGAO_PUB") == QStringLiteral("T");
    return c;
}
