/*
 * Supplies two small modules over the table PESSOA_TESTE for the business object tests.
 * TPessoaTeste gives the inherited people module its table, its update statements and its
 * searches: the Open methods rebuild and reopen qryDados, edits made through the accessors are
 * written with the statements of IBUpdateSQL1, and Exists asks through the separate qryFind.
 * TDescricaoTeste views the same rows as a code and description table and only supports opening by
 * key.
 */
#pragma once

#include "core/bizobj/CodDescBizObj.h"
#include "core/bizobj/Pessoas.h"
#include "platform/rtl/Variants.h"

// A people module over the test table, written as the program's register modules are.
class TPessoaTeste : public TPessoas {
public:
    // Without arguments the module works on the shared connection; a unit of work passes its
    // session's database and transaction instead.
    explicit TPessoaTeste(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                          TIBTransaction* transaction = nullptr)
        : TPessoas(owner, database, transaction)
    {
        qryDados.Table = QStringLiteral("PESSOA_TESTE");
        IBUpdateSQL1.InsertSQL = QStringLiteral(
            "insert into PESSOA_TESTE (ID, ANOME, AENDERECO, NNUMERO, ABAIRRO, ACIDADE, AUF, ACEP, AFONE, AEMAIL,"
            " ASITE, COD_MUNICIPIO, COD_PAIS, APONTO_REFERENCIA, ARAZAOSOCIAL, AFANTASIA, AAPELIDO, ATIPO, ACGC,"
            " ACGF, ACPF, ARG, OBSERVACOES, ACODBANCO, AAGENCIA, ACONTA, ACONTATO, GFOTO, ADESCRICAO) values"
            " (:ID, :ANOME, :AENDERECO, :NNUMERO, :ABAIRRO, :ACIDADE, :AUF, :ACEP, :AFONE, :AEMAIL, :ASITE,"
            " :COD_MUNICIPIO, :COD_PAIS, :APONTO_REFERENCIA, :ARAZAOSOCIAL, :AFANTASIA, :AAPELIDO, :ATIPO, :ACGC,"
            " :ACGF, :ACPF, :ARG, :OBSERVACOES, :ACODBANCO, :AAGENCIA, :ACONTA, :ACONTATO, :GFOTO, :ADESCRICAO)");
        // :OLD_ID carries the key as it was before the edit. ID is not in the set list, so a
        // changed key is not written to the table.
        IBUpdateSQL1.ModifySQL = QStringLiteral(
            "update PESSOA_TESTE set ANOME = :ANOME, AENDERECO = :AENDERECO, NNUMERO = :NNUMERO,"
            " ABAIRRO = :ABAIRRO, ACIDADE = :ACIDADE, AUF = :AUF, ACEP = :ACEP, AFONE = :AFONE, AEMAIL = :AEMAIL,"
            " ASITE = :ASITE, COD_MUNICIPIO = :COD_MUNICIPIO, COD_PAIS = :COD_PAIS,"
            " APONTO_REFERENCIA = :APONTO_REFERENCIA, ARAZAOSOCIAL = :ARAZAOSOCIAL, AFANTASIA = :AFANTASIA,"
            " AAPELIDO = :AAPELIDO, ATIPO = :ATIPO, ACGC = :ACGC, ACGF = :ACGF, ACPF = :ACPF, ARG = :ARG,"
            " OBSERVACOES = :OBSERVACOES, ACODBANCO = :ACODBANCO, AAGENCIA = :AAGENCIA, ACONTA = :ACONTA,"
            " ACONTATO = :ACONTATO, GFOTO = :GFOTO, ADESCRICAO = :ADESCRICAO where ID = :OLD_ID");
        IBUpdateSQL1.DeleteSQL = QStringLiteral("delete from PESSOA_TESTE where ID = :OLD_ID");
        // Must return the columns of the main select for the current key, since the row being
        // shown is replaced with the result.
        IBUpdateSQL1.RefreshSQL = QStringLiteral("select * from PESSOA_TESTE where ID = :ID");
    }

    bool OpenByKey(const QVariant& key) override
    {
        // The query is closed before its text and parameters change.
        qryDados.Close();
        // A cleared key opens with a condition that is never true: the columns exist and a row can
        // be appended, but none is read. That text has no :ID parameter, hence the second test of
        // the key below.
        qryDados.Where = {VarIsClear(key) ? QStringLiteral("1 = 0") : QStringLiteral("ID = :ID")};
        qryDados.BuildSQL();
        if (!VarIsClear(key))
            qryDados.ParamByName(QStringLiteral("ID")).SetAsVariant(key);
        qryDados.Open();
        return !IsEmpty();
    }

    bool OpenAll(const QString& orderBy, int) override
    {
        qryDados.Close();
        // Drops the condition left by an earlier OpenByKey, which would otherwise limit the list
        // to one key. The count argument is not used.
        qryDados.Where.clear();
        qryDados.OrderBy = orderBy;
        qryDados.BuildSQL();
        qryDados.Open();
        return !IsEmpty();
    }

    bool Exists(const QVariant& key) override
    {
        // Uses qryFind so that the open rows of qryDados, their position and any edit in progress
        // are left alone.
        qryFind.Close();
        qryFind.SetSQL(QStringLiteral("select count(*) from PESSOA_TESTE where ID = :ID"));
        qryFind.ParamByName(QStringLiteral("ID")).SetAsVariant(key);
        qryFind.Open();
        // A count returns one row even when nothing matches, so the field can be read without
        // testing for an empty result.
        const bool found = qryFind.Field(0).AsInteger() > 0;
        qryFind.Close();
        return found;
    }

    // These accessors work on the current row and look the column up by name, so a select list
    // without that column makes them fail.
    QVariant GetCodigo() override { return FieldByName(QStringLiteral("ID")).Value(); }
    QString GetNome() override { return FieldByName(QStringLiteral("ANOME")).AsString(); }
    void SetCodigo(const QVariant& value) override { FieldByName(QStringLiteral("ID")).SetValue(value); }
    void SetNome(const QString& value) override { FieldByName(QStringLiteral("ANOME")).SetAsString(value); }
};

// A code table over the same rows: ID and ADESCRICAO.
class TDescricaoTeste : public TCodDescBizObj {
public:
    using TCodDescBizObj::TCodDescBizObj;
    bool OpenByKey(const QVariant& key) override
    {
        qryDados.Close();
        // The select list is set before BuildSQL, which puts it into the statement; other columns
        // of the table are then unknown to this module.
        qryDados.SelectFields = QStringLiteral("ID, ADESCRICAO");
        qryDados.Table = QStringLiteral("PESSOA_TESTE");
        qryDados.Where = {QStringLiteral("ID = :ID")};
        qryDados.BuildSQL();
        qryDados.ParamByName(QStringLiteral("ID")).SetAsVariant(key);
        qryDados.Open();
        return !IsEmpty();
    }
    bool OpenAll(const QString&, int) override { return false; }
    bool Exists(const QVariant&) override { return false; }
};
